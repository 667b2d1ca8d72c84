/*
 * Shows a frameless topmost notice with a seconds message and one button, whose press is passed on
 * as ContinueAsked. The window neither counts down nor closes on that press.
 */
#include "MeetingWindows/EndCountdownWindow.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

EndCountdownWindow::EndCountdownWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setColor(Qt::transparent);
  root_ = MeetingWindowsQml::Create(
      QStringLiteral("EndCountdownView"),
      {{QStringLiteral("headline"), strings_.get_Item(QStringLiteral("meeting.endCountdown.title"))},
       {QStringLiteral("continueText"), strings_.get_Item(QStringLiteral("meeting.endCountdown.continue"))}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  connect(root_, SIGNAL(continueClicked()), this, SIGNAL(ContinueAsked()));
  // Needs the surface made above; the first message shows the initial 10 seconds.
  ShowCountdown();
}

EndCountdownWindow::~EndCountdownWindow() = default;

QQuickItem* EndCountdownWindow::Element(const QString& name) const { return MeetingWindowsQml::Element(*root_, name); }

// Builds the message anew from the template and the present Seconds, so a changed number shows
// only after this call.
void EndCountdownWindow::ShowCountdown() {
  root_->setProperty("message", strings_.get_Item(QStringLiteral("meeting.endCountdown.message")).arg(Seconds));
}
