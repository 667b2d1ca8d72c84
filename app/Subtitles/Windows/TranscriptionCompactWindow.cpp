/*
 * Hosts a QML view in a frameless, always-on-top window that takes no focus. Calls push the
 * elapsed time and translation status into the view's properties, while its clicks come back as
 * signals of this object and its drag request starts a system move.
 */
#include "Subtitles/Windows/TranscriptionCompactWindow.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Foundation/CoreBridge/Interface.h"
#include "Look/QmlSurfaces.h"
#include "Subtitles/Windows/SubtitleWindowsQml.h"

TranscriptionCompactWindow::TranscriptionCompactWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setColor(Qt::transparent);
  root_ = SubtitleWindowsQml::Create(
      QStringLiteral("TranscriptionCompactView"),
      {{QStringLiteral("restoreName"), strings_.get_Item(QStringLiteral("overlay.compact.restoreAccessibility"))},
       {QStringLiteral("stopName"), strings_.get_Item(QStringLiteral("overlay.stopTooltip"))}});
  QmlSurfaces::HostFitted(*window_, *root_);
  // The string form of connect is needed because these signals belong to the QML item and are
  // looked up by name at run time.
  connect(root_, SIGNAL(restoreClicked()), this, SIGNAL(RestoreAsked()));
  connect(root_, SIGNAL(stopClicked()), this, SIGNAL(StopAsked()));
  connect(root_, SIGNAL(moveAsked()), this, SLOT(OnMove()));
  ShowElapsed(0);
}

TranscriptionCompactWindow::~TranscriptionCompactWindow() = default;

QQuickItem* TranscriptionCompactWindow::Element(const QString& name) const {
  // findChild searches only descendants, so the root's own name is compared first.
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

void TranscriptionCompactWindow::ShowElapsed(std::int64_t seconds) {
  // Clamping comes before the narrowing cast: -5 becomes 0 and 3000000000 becomes 2147483647
  // instead of wrapping.
  const QString elapsed =
      CoreBridge::ElapsedText(static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, INT32_MAX)),
                              QStringLiteral("compact"));
  root_->setProperty("elapsed", elapsed);
  root_->setProperty("elapsedName",
                     strings_.get_Item(QStringLiteral("overlay.compact.meetingAccessibility")).arg(elapsed));
}

void TranscriptionCompactWindow::ShowTranslationStatus(const SubtitleTranslationStatus& status) {
  root_->setProperty("statusVisible", status.Visible);
  // Hiding the status also clears its text, so no old message stays in the view.
  root_->setProperty("statusText", status.Visible ? status.Text : QString());
}

void TranscriptionCompactWindow::OnMove() { window_->startSystemMove(); }
