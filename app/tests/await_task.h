#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <exception>
#include <optional>
#include <type_traits>

// Waits for a task while processing events and passes its failure on (a waitFor that never
// returns when the task throws would hang the test instead).
template <class T>
T Await(QCoro::Task<T> task) {
  bool done = false;
  std::exception_ptr failure;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
  auto run = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
      } else {
        result = co_await task;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
  };
  auto running = run();
  // Events are processed directly: a nested loop's exec() returns at once once any earlier test
  // has asked the application to exit.
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// Runs the event loop until the condition holds; false after half a minute, a net for a condition
// that never comes, not a measure of speed.
template <class Condition>
bool EventsUntil(Condition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 30'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs the event loop for a while: a moment for something to happen, or for something that
// should not happen to show itself.
inline void EventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  EventsUntil([&] { return clock.elapsed() >= milliseconds; });
}
