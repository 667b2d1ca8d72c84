#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <exception>
#include <type_traits>
#include <utility>

// The outcome of work run on a pool thread: its value, or the failure it raised, kept as it was so
// that several waiters can read the message (a QFuture would wrap a foreign failure and lose it).
template <class T>
struct Attempt {
  T Value{};
  std::exception_ptr Failure;
};

template <class Work, class T = std::invoke_result_t<Work>>
QFuture<Attempt<T>> RunAttempt(QThreadPool* pool, Work work) {
  return QtConcurrent::run(pool, [work = std::move(work)]() mutable {
    Attempt<T> attempt;
    try {
      attempt.Value = work();
    } catch (...) {
      attempt.Failure = std::current_exception();
    }
    return attempt;
  });
}
