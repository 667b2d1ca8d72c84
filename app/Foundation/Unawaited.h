#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <utility>

// Tasks started for their effect alone, whose result nobody awaits. A failure that leaves such a
// task would vanish with it; it goes to the process's one report instead.
namespace Unawaited {

// Where failures go; none drops them. The crash guard installs it.
void SetReport(std::function<void(std::exception_ptr)> report);
void Report(std::exception_ptr failure);

namespace Detail {
template <typename T>
QCoro::Task<> Observed(QCoro::Task<T> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    Report(std::current_exception());
  }
}
}  // namespace Detail

// Lets the task run on by itself.
template <typename T>
void Run(QCoro::Task<T> task) {
  Detail::Observed(std::move(task));
}

}  // namespace Unawaited
