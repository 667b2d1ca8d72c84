/*
 * Translates what is under the cursor, once on request or repeatedly while a key is held, and
 * keeps the translation's settings. Three parts are involved: the stored settings file, read
 * afresh at each question; feature_, which runs the translations; and panel_, made when the
 * feature first asks for it. Choices fixed when the feature is built take effect only after Retire
 * drops it, and the next MakeHover builds another. A saved settings file is reported back to
 * FollowStoredSettings, which brings the open windows into line. The signal connections use
 * context_ as their receiver, so they end together with this object.
 */
#include "Shell/Hover/HoverServices.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>

#include <cmath>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Translation/DictationTranslator.h"
#include "Translation/HoverRefiner.h"
#include "Translation/HoverTranslation.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/DisplayFacts.h"
#include "Windows/UiaTextReader.h"
#include "Foundation/Unawaited.h"

namespace {

using Json = CoreBridge::Json;

constexpr int kFollowMs = 100;

// The stored settings as an object; anything but an object counts as an empty one. A file that
// cannot be read fails with its message.
Json Settings() {
  // Parsing is told not to throw: broken text yields a discarded value, which is not an object and
  // so becomes an empty one.
  Json settings = Json::parse(HoverSettingsStore().Load().toStdString(), nullptr, false);
  return settings.is_object() ? settings : Json::object();
}

template <typename T>
T Read(const char* key, T absent) {
  // A missing key, a null, a value of the wrong type and an unreadable file all give `absent`. For
  // example, a settle time stored as the text "fast" makes get<int> throw, and the caller receives
  // 0.
  try {
    const Json settings = Settings();
    const auto found = settings.find(key);
    return found != settings.end() && !found->is_null() ? found->get<T>() : absent;
  } catch (const std::exception&) {
    return absent;
  }
}

void Store(const QString& key, const Json& value) {
  // The whole object is read and written back with one key changed, so the other settings survive.
  // Failures are passed on, unlike in Read, and the callers log them.
  Json settings = Settings();
  settings[key.toStdString()] = value;
  HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
}

}  // namespace

HoverServices::HoverServices(std::shared_ptr<ShellServices> inner, const SharedStrings& strings, Wiring wiring)
    : ShellServicesRelay(std::move(inner)), strings_(strings), with_(std::move(wiring)) {
  follow_.setInterval(kFollowMs);
  QObject::connect(&follow_, &QTimer::timeout, &context_, [this] { HoverFollow(); });
  // The source of this signal is shared by the program and can outlive this object; context_ as
  // the receiver ends the connection in time.
  QObject::connect(&CoreSettingsFile::Events(), &SettingsFileEvents::Saved, &context_,
                   [this](const QString& path) { FollowStoredSettings(path); });
}

HoverServices::~HoverServices() = default;

void HoverServices::WireInto(ShellFeatures& features, const SharedStrings& strings, Wiring wiring) {
  features.Services = std::make_shared<HoverServices>(features.Services, strings, std::move(wiring));
}

bool HoverServices::HoverEnabled() {
  try {
    // Not done through Read, because the two fallbacks differ: a missing or non-boolean value
    // means off, a file that cannot be read means on.
    const Json settings = Settings();
    const auto found = settings.find("isEnabled");
    return found != settings.end() && found->is_boolean() && found->get<bool>();
  } catch (const std::exception&) {
    return true;
  }
}

bool HoverServices::ImprovesHoverWithAi() { return Read<bool>("improveTranslationWithAI", false); }

bool HoverServices::HoverAutoPronounce() { return Read<bool>("autoPronounceWords", false); }

int HoverServices::HoverSettle() { return Read<int>("settleMilliseconds", 0); }

CoreBridge::LanguageDirection HoverServices::HoverDirection() {
  const Json direction = Read<Json>("direction", Json::object());
  if (!direction.is_object()) return {};
  const auto text = [&direction](const char* key) {
    // Each side is taken by itself: an object holding only "from": "en" gives en as the source and
    // an empty target.
    const auto found = direction.find(key);
    return found != direction.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  return {text("from"), text("to")};
}

void HoverServices::SetHoverEnabled(bool on) {
  try {
    Store(QStringLiteral("isEnabled"), on);
    AppLog::Note(QStringLiteral("перевод под курсором: ") + (on ? QStringLiteral("включён") : QStringLiteral("выключен")));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("перевод под курсором: настройка не записалась — ") + AppLog::Loggable(failure));
  }
}

void HoverServices::KeepHoverSetting(const QString& key, const Json& value) {
  try {
    Store(key, value);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("панель: настройка «") + key + QStringLiteral("» не записалась — ") +
                 AppLog::Loggable(failure));
  }
}

void HoverServices::KeepHoverDirection(const QString& from, const QString& to) {
  try {
    TranslationLanguagesStore().Align(std::nullopt, from, to);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("панель: направление не записалось — ") + AppLog::Loggable(failure));
    // After a failed write the model is not refreshed, as nothing new was stored for it to show.
    return;
  }
  if (with_.LanguagesModel) with_.LanguagesModel->Refresh();
}

// Whichever window or setting wrote the direction, every open window shows the stored one: a
// window showing another would translate otherwise than its pickers say.
void HoverServices::FollowStoredSettings(const QString& path) {
  // The signal carries the path of whichever settings file was saved. Cleaning both sides lets
  // different spellings match: data/./a.json equals data/a.json.
  if (QDir::cleanPath(path) != QDir::cleanPath(HoverSettingsStore().Path())) return;
  const CoreBridge::LanguageDirection stored = HoverDirection();
  if (panel_) {
    panel_->Pickers().ShowDirection(stored.From, stored.To);
    panel_->SetImproveAi(ImprovesHoverWithAi());
  }
  if (lookup_) lookup_->Pickers().ShowDirection(stored.From, stored.To);
  if (pinned_) pinned_->ShowDirection(stored.From, stored.To, HoverAutoPronounce());
}

void HoverServices::ToggleHover() { SetHoverEnabled(!HoverEnabled()); }

void HoverServices::TranslateUnderCursor() {
  if (!HoverEnabled()) {
    AppLog::Note(QStringLiteral("перевод под курсором выключен в настройках"));
    return;
  }
  HoverTranslation& feature = MakeHover();
  // Set before every request, because HoverFollow sets it to 0 on the same feature.
  feature.SettleMilliseconds = HoverSettle();
  const CoreBridge::Point cursor = DisplayPreferences::CursorNow();
  feature.ShowUnderCursor(cursor.X, cursor.Y, true);
}

HoverTranslation& HoverServices::MakeHover() {
  // One feature serves until Retire drops it, so repeated requests share its state.
  if (feature_) return *feature_;
  if (!with_.Reader) with_.Reader = std::make_shared<UiaTextReader>();
  QObject* context = &context_;
  // Work handed over from any thread is queued to the thread context_ lives on, and is dropped if
  // context_ is gone by then.
  HoverTranslation::Post post = [context](std::function<void()> action) {
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
  };
  HoverTranslation::Choices choices;
  // Source and target are read from the store at each call, so a new direction needs no new
  // feature for these two.
  choices.Target = [](const std::optional<QString>&) { return HoverDirection().To; };
  choices.Source = [](const QString&) { return HoverDirection().From; };
  choices.Languages = [model = with_.LanguagesModel] { return model ? model->Snapshot().Languages : QStringList(); };
  // Decided once, when the feature is built. That is why switching the AI improvement has to
  // retire the feature.
  if (with_.Model && ImprovesHoverWithAi()) {
    choices.Refiner = std::make_shared<HoverRefiner>(*with_.Model, [](const QString& line) { AppLog::Note(line); });
  }
  // The translator, the reader and the model live as long as the feature's runs: each run holds
  // the feature, and the feature holds them.
  auto reader = with_.Reader;
  auto translator = with_.Translator;
  auto model = with_.Model;
  // The constructor receives plain pointers, so the deleter's captured shared pointers own what
  // they point to. The feature is deleted first and those captures are released after it.
  feature_ = std::shared_ptr<HoverTranslation>(
      new HoverTranslation(reader.get(), translator.get(), strings_.Current(), std::move(post),
                           [this] { return &MakeHoverPanel(); }, std::move(choices)),
      [reader, translator, model](HoverTranslation* feature) { delete feature; });
  // The closure keeps a plain pointer: a shared one stored in the feature's own connection would
  // keep the feature alive for good. Retire cuts the connection before letting go.
  QObject::connect(feature_.get(), &HoverTranslation::Shown, &context_, [this, feature = feature_.get()] {
    if (panel_) panel_->ShowDetectedSource(feature->LastDetected.value_or(QString()), HoverDirection().To);
    ShowPinned();
  });
  if (with_.CountTranslation) {
    QObject::connect(feature_.get(), &HoverTranslation::Translated, &context_, with_.CountTranslation);
  }
  QObject::connect(feature_.get(), &HoverTranslation::ClipboardNotGivenBack, &context_, [this] { TellClipboardNotGivenBack(); });
  return *feature_;
}

HoverPanelWindow& HoverServices::MakeHoverPanel() {
  if (panel_) return *panel_;
  panel_ = std::make_unique<HoverPanelWindow>(strings_.Current());
  WireHoverAi(*panel_);
  panel_->Pickers().Model(with_.LanguagesModel);
  QObject::connect(panel_.get(), &HoverPanelWindow::RefreshAsked, &context_, [this] { TranslateUnderCursor(); });
  QObject::connect(panel_.get(), &HoverPanelWindow::PinAsked, &context_, [this](bool on) { Pin(on); });
  QObject::connect(panel_.get(), &HoverPanelWindow::DirectionChanged, &context_,
                   [this](const QString& from, const QString& to) { OnDirectionChanged(from, to); });
  QObject::connect(panel_.get(), &HoverPanelWindow::AddLanguageUnavailable, &context_,
                   [this] { TellAddLanguageUnavailable(); });
  // FollowStoredSettings reaches only a panel that already exists, so a new one has to fetch the
  // stored direction itself.
  const CoreBridge::LanguageDirection stored = HoverDirection();
  panel_->Pickers().ShowDirection(stored.From, stored.To);
  return *panel_;
}

void HoverServices::TellClipboardNotGivenBack() {
  // The strings are taken at the moment of telling, so the message follows a language change.
  // Notify is called without a check and must be set in the wiring.
  const Strings strings = strings_.Current();
  with_.Notify(strings.get_Item(QStringLiteral("menu.translateUnderCursor")),
               strings.get_Item(QStringLiteral("hud.clipboardNotGivenBack")));
}

void HoverServices::TellAddLanguageUnavailable() {
  const Strings strings = strings_.Current();
  with_.Notify(strings.get_Item(QStringLiteral("hover.languages.add")),
               strings.get_Item(QStringLiteral("hover.languages.addUnavailable")));
}

void HoverServices::OnDirectionChanged(const QString& from, const QString& to) {
  // Stored first, because a translation started below reads its languages from the store.
  KeepHoverDirection(from, to);
  if (feature_ && feature_->Busy.load()) {
    // A run still busy is turned to the new languages rather than started again; an idle feature
    // is replaced and the text under the cursor translated anew.
    feature_->Redirect(from, to);
    return;
  }
  Retire();
  TranslateUnderCursor();
}

void HoverServices::WireHoverAi(HoverPanelWindow& panel) {
  panel.SetImproveAi(ImprovesHoverWithAi());
  QObject::connect(&panel, &HoverPanelWindow::AiChanged, &context_, [this](bool on) {
    // The switch following a write made elsewhere: already stored.
    if (on == ImprovesHoverWithAi()) return;
    KeepHoverSetting(QStringLiteral("improveTranslationWithAI"), on);
    // The next hover then builds a feature with or without the refiner. The pinned window is not
    // part of that feature, so its text is translated again separately.
    Retire();
    if (pinned_) Unawaited::Run(RetranslatePinned(pinned_->OriginalText()));
  });
}

void HoverServices::CancelPendingHover() {
  Inner().CancelPendingHover();
  Retire();
}

void HoverServices::RelanguageHover() {
  Inner().RelanguageHover();
  // The hover under way was worded in the old language too.
  Retire();
  if (panel_) panel_->Hide();
  // The panel took its strings when it was built, so it is dropped, and the next MakeHoverPanel
  // makes one in the current language.
  panel_.reset();
}

void HoverServices::Retire() {
  if (!feature_) return;
  // A run under way may hold the feature too, so dropping it here need not destroy it. The
  // generation moves on and the signals are disconnected first, so a late result no longer reaches
  // the panel or the pinned window through this object.
  ++feature_->Generation;
  QObject::disconnect(feature_.get(), nullptr, &context_, nullptr);
  feature_.reset();
}

void HoverServices::HoverHeld() {
  Inner().HoverHeld();
  held_ = true;
  // anchor_ is where the last translation was asked for, last_ where the cursor was last seen to
  // move; both begin at the present place.
  anchor_ = last_ = DisplayPreferences::CursorNow();
  lastMove_ = QDateTime::currentDateTimeUtc();
  TranslateUnderCursor();
  follow_.start();
}

void HoverServices::HoverFollow() {
  if (!held_) {
    follow_.stop();
    return;
  }
  const CoreBridge::Point cursor = DisplayPreferences::CursorNow();
  // Shifts of up to 2 units count as standing still. last_ is left alone for them, so a slow drift
  // adds up until it passes 2 and counts as a move.
  if (std::abs(cursor.X - last_.X) > 2 || std::abs(cursor.Y - last_.Y) > 2) {
    last_ = cursor;
    lastMove_ = QDateTime::currentDateTimeUtc();
    return;
  }
  // Less than 8 units from the anchor on both axes is taken as the same spot. With the anchor at
  // (100, 100), a rest at (105, 103) asks for nothing, while one at (130, 100) goes on to the
  // waiting time.
  if (std::abs(cursor.X - anchor_.X) < 8 && std::abs(cursor.Y - anchor_.Y) < 8) return;
  // With a settle time of 300 ms, the first tick at least 300 ms after the last move translates; a
  // setting below 100 ms still waits 100.
  if (lastMove_.msecsTo(QDateTime::currentDateTimeUtc()) < std::max(100, HoverSettle())) return;
  // Resting on the panel does not replace what the user is reading there. The anchor stays, so
  // leaving the panel is still measured from the earlier spot.
  if (panel_ && panel_->Covers(cursor.X, cursor.Y)) return;
  anchor_ = cursor;
  HoverTranslation& feature = MakeHover();
  // The wait for a resting cursor has already happened above, so the feature must not add its own.
  feature.SettleMilliseconds = 0;
  feature.ShowUnderCursor(cursor.X, cursor.Y, false);
}

void HoverServices::HoverReleased() {
  Inner().HoverReleased();
  // Cleared along with stopping the timer, so a tick that still arrives finds the key up and does
  // nothing.
  held_ = false;
  follow_.stop();
  if (!panel_ || !panel_->IsVisible()) return;
  const CoreBridge::Point cursor = DisplayPreferences::CursorNow();
  // A panel under the cursor stays open after the release, so its controls can still be used.
  if (!panel_->Covers(cursor.X, cursor.Y)) panel_->Hide();
}
