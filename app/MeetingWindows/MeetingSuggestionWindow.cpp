/*
 * Shows a question with a start and a decline button and reports the choice as a signal. Both
 * buttons go through Answer, which closes the window, and an event filter on the window reports
 * each close, so Started or Declined is followed by Closed.
 */
#include "MeetingWindows/MeetingSuggestionWindow.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

MeetingSuggestionWindow::MeetingSuggestionWindow(const Strings& strings, const QString& name, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  const QString title = strings_.get_Item(QStringLiteral("meeting.suggestion.title"));
  window_->setTitle(title);
  root_ = MeetingWindowsQml::Create(
      QStringLiteral("MeetingSuggestionView"),
      {{QStringLiteral("headline"), title},
       {QStringLiteral("message"), strings_.get_Item(QStringLiteral("meeting.suggestion.message")).arg(name)},
       {QStringLiteral("startText"), strings_.get_Item(QStringLiteral("meeting.suggestion.start"))},
       {QStringLiteral("declineText"), strings_.get_Item(QStringLiteral("meeting.suggestion.decline"))}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  connect(root_, SIGNAL(startClicked()), this, SLOT(OnStart()));
  connect(root_, SIGNAL(declineClicked()), this, SLOT(OnDecline()));
  // The close is seen through a filter because the window is a plain QQuickWindow, not a subclass.
  window_->installEventFilter(this);
}

MeetingSuggestionWindow::~MeetingSuggestionWindow() = default;

QQuickItem* MeetingSuggestionWindow::Element(const QString& name) const {
  return MeetingWindowsQml::Element(*root_, name);
}

void MeetingSuggestionWindow::Answer(bool start) {
  if (answered_) return;
  // Set before the signal and the close, so that a second press or a press during the handlers
  // finds the question answered.
  answered_ = true;
  if (start) {
    Q_EMIT Started();
  } else {
    Q_EMIT Declined();
  }
  window_->close();
}

void MeetingSuggestionWindow::OnStart() { Answer(true); }

void MeetingSuggestionWindow::OnDecline() { Answer(false); }

bool MeetingSuggestionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::Close) {
    // Closing without an answer declines nothing: the shell only forgets the window.
    answered_ = true;
    Q_EMIT Closed();
  }
  // The event is passed on, not consumed, so the window does close.
  return QObject::eventFilter(watched, event);
}
