#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <source_location>
#include <utility>

// Tasks started for their effect alone, whose result nobody awaits. A failure that leaves such a
// task would vanish with it; it goes to the process's one report instead.
namespace Unawaited {

// Where failures go, with the place that started the task (a stable text per starting method);
// none drops them. The crash guard installs it.
void SetReport(std::function<void(std::exception_ptr, const QString& starter)> report);
void Report(std::exception_ptr failure, const QString& starter);

namespace Detail {
QString Starter(const std::source_location& where);

template <typename T>
QCoro::Task<> Observed(QCoro::Task<T> task, QString starter) {
  try {
    co_await std::move(task);
  } catch (...) {
    Report(std::current_exception(), starter);
  }
}
}  // namespace Detail

// Lets the task run on by itself.
template <typename T>
void Run(QCoro::Task<T> task, const std::source_location where = std::source_location::current()) {
  Detail::Observed(std::move(task), Detail::Starter(where));
}

}  // namespace Unawaited
