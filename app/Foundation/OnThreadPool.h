#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFutureWatcher>
#include <QtCore/QThreadPool>

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on the thread pool and resumes the caller on its own thread with the result, or
// with `work`'s failure thrown as it was.
template <class Work, class Result = std::invoke_result_t<Work>>
QCoro::Task<Result> OnThreadPool(Work work) {
  using Slot = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;
  struct Outcome {
    Slot value{};
    std::exception_ptr failure;
  };
  QFutureWatcher<Outcome> watcher;
  watcher.setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
    Outcome outcome;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
      } else {
        outcome.value = work();
      }
    } catch (...) {
      outcome.failure = std::current_exception();
    }
    return outcome;
  }));
  if (!watcher.isFinished()) co_await qCoro(&watcher, &QFutureWatcherBase::finished);
  // Taken, not copied: a large result costs the caller's thread nothing to hand over.
  Outcome outcome = watcher.future().takeResult();
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome.value);
}

// Awaited, moves the coroutine itself onto a thread of the pool (it stays there afterwards).
struct ResumeOnThreadPool {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QThreadPool::globalInstance()->start([waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};
