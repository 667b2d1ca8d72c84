/*
 * Shows a progress bar with a line of text, then replaces the bar with a closing sentence. Working
 * drives the first state and may be called repeatedly; the three outcome methods lead to the
 * second through Ended. Both states write the same "Counted" text, so the latest call decides what
 * is shown.
 */
#include "MeetingWindows/SpeakerProgressWindow.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

SpeakerProgressWindow::SpeakerProgressWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  root_ = MeetingWindowsQml::Create(
      QStringLiteral("SpeakerProgressView"),
      {{QStringLiteral("headline"), strings_.get_Item(QStringLiteral("meeting.speakers.progress.title"))},
       {QStringLiteral("detail"), strings_.get_Item(QStringLiteral("meeting.speakers.progress.detail"))}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  // Starts with an unknown total: an indeterminate bar and no count.
  Working(0, 0);
}

SpeakerProgressWindow::~SpeakerProgressWindow() = default;

QQuickItem* SpeakerProgressWindow::Element(const QString& name) const {
  return MeetingWindowsQml::Element(*root_, name);
}

void SpeakerProgressWindow::Working(int done, int total) {
  QQuickItem* bar = Element(QStringLiteral("Bar"));
  // Brings the bar back if an outcome had hidden it.
  bar->setVisible(true);
  const bool known = total > 0;
  bar->setProperty("indeterminate", !known);
  // The cast keeps the fraction: 3 of 4 gives 0.75, where whole numbers would give 0. The clamp
  // holds 5 of 4 at 1.0, though the text still reads "5 / 4".
  bar->setProperty("value", known ? std::clamp(static_cast<double>(done) / total, 0.0, 1.0) : 0.0);
  Element(QStringLiteral("Counted"))
      ->setProperty("text", known ? QStringLiteral("%1 / %2").arg(done).arg(total) : QString());
}

void SpeakerProgressWindow::Labelled(int count) {
  Ended(strings_.get_Item(QStringLiteral("meeting.speakers.progress.labelled")).arg(count));
}

void SpeakerProgressWindow::SingleSpeaker() {
  Ended(strings_.get_Item(QStringLiteral("meeting.speakers.progress.single")));
}

void SpeakerProgressWindow::Unavailable() {
  Ended(strings_.get_Item(QStringLiteral("meeting.speakers.progress.unavailable")));
}

void SpeakerProgressWindow::Ended(const QString& counted) {
  // The bar is hidden, not removed, so Working can still find it by name.
  Element(QStringLiteral("Bar"))->setVisible(false);
  Element(QStringLiteral("Counted"))->setProperty("text", counted);
}
