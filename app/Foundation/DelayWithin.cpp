/*
 * Suspends a coroutine on a single-shot timer bound to the owner; if the owner is destroyed first,
 * the callback never runs and the coroutine is not resumed.
 */
#include "Foundation/DelayWithin.h"

#include <QtCore/QTimer>

#include <coroutine>

namespace {

struct OwnedTimer {
  QObject* owner;
  int milliseconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QTimer::singleShot(milliseconds, owner, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<> DelayWithin(QObject* owner, int milliseconds) { co_await OwnedTimer{owner, milliseconds}; }
