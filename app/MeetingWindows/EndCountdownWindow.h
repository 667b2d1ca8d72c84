#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// Warns while a meeting is recorded that silence will end the recording in so many seconds, and
// lets the user keep recording. It never takes the keyboard focus and does nothing on its own: the
// shell sets the seconds, shows, hides and closes it. UI thread only.
class EndCountdownWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 340;

  explicit EndCountdownWindow(const Strings& strings, QObject* parent = nullptr);
  ~EndCountdownWindow() override;

  // A named element ("Headline", "Message", "Continue"); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // The message with the current seconds.
  void ShowCountdown();

  // The seconds to show, written by the shell before `ShowCountdown`.
  int Seconds = 10;

 Q_SIGNALS:
  void ContinueAsked();

 private:
  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};
