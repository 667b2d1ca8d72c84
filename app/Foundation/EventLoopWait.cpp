#include "Foundation/EventLoopWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  // Events are processed directly, not in a nested loop: once the application has been asked to
  // quit (a session ending, a restart), a nested loop's exec() would return at once and the wait
  // would give up on work that was about to finish.
  QTimer tick;
  tick.start(20);  // wakes the wait below at least this often, to look at the clock
  while (!done()) {
    if (waited.elapsed() >= milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}
