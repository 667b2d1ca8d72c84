#pragma once

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>

#include <functional>
#include <memory>

// SIGTERM and SIGINT turned into a call on the thread that made this object, from its event loop:
// the handler only writes a byte into a pipe that a notifier watches. One at a time per process;
// the default handling comes back when it is destroyed.
class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(std::function<void()> onQuit);
  ~QuitSignals() override;

 private:
  std::function<void()> onQuit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};
