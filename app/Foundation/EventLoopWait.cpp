#include "Foundation/EventLoopWait.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds) {
  if (done()) return true;
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || waited.elapsed() >= milliseconds) loop.quit();
  });
  check.start(20);
  loop.exec();
  return done();
}
