#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Shell/Subtitles/SubtitleControl.h"

// The language popover of the subtitles window: its choices write the subtitle look and reach the
// running subtitles at once.
void SubtitleControl::ShowSubtitleSettings(QQuickItem* anchor) {
  if (flyout_) flyout_->Close();
  SubtitleLanguageControls::Wiring wiring;
  wiring.ReadLook = [this] { return Look(); };
  wiring.WriteLook = [this](const QString& key, const CoreBridge::Json& value) { KeepLook(key.toUtf8().constData(), value); };
  wiring.ReportFailure = [](const std::exception& failure) { AppLog::NoteFailure(QStringLiteral("языки ленты"), failure); };
  wiring.Languages = Languages;
  // The controls outlive a dismissed flyout: their add list may still be open.
  controls_ = std::make_unique<SubtitleLanguageControls>(strings_.Current(), std::move(wiring));
  connect(controls_.get(), &SubtitleLanguageControls::Changed, this, [this] { LanguageChanged(); });
  QQuickItem* popover = controls_->Popover([this] {
    if (flyout_) flyout_->Close();
  });
  flyout_ = std::make_unique<SubtitleFlyout>(*popover, anchor);
}

// The popover's write has reached the running subtitles through the look's own event by now.
void SubtitleControl::LanguageChanged() {
  if (RefreshSettingsSection) RefreshSettingsSection();
}
