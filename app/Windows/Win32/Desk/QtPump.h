#pragma once

#include <QtCore/QObject>

#include <atomic>

namespace desk {

// Runs the UI thread's desk queue inside Qt's loop: poked by a coalesced queued call whenever the
// queue gains work, and by a single-shot timer for the next WM_TIMER. Each drain takes one message
// at a time, so a nested loop may re-enter it; WM_QUIT ends Qt's loop.
class QtPump : public QObject {
 public:
  // Makes the pump when called on the thread of the application object, and keeps the focus off
  // the windows that do not accept it; false elsewhere, or before the application object exists.
  static bool InstallOnUiThread();

 private:
  QtPump() = default;
  void Poke();
  void Drain();
  std::atomic<bool> pending_{false};
};

}  // namespace desk
