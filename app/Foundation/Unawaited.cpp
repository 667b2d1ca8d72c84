/*
 * Holds the process's one failure callback behind a mutex and passes it the failures of tasks that
 * nobody awaits.
 */
#include "Foundation/Unawaited.h"

#include <mutex>

namespace {

std::mutex reportLock;
std::function<void(std::exception_ptr, const QString&)>& Installed() {
  static std::function<void(std::exception_ptr, const QString&)> report;
  return report;
}

}  // namespace

void Unawaited::SetReport(std::function<void(std::exception_ptr, const QString&)> report) {
  const std::lock_guard<std::mutex> held(reportLock);
  Installed() = std::move(report);
}

QString Unawaited::Detail::Starter(const std::source_location& where) {
  return QString::fromUtf8(where.function_name()) + QLatin1Char(':') + QString::number(where.line());
}

void Unawaited::Report(std::exception_ptr failure, const QString& starter) {
  std::function<void(std::exception_ptr, const QString&)> report;
  {
    const std::lock_guard<std::mutex> held(reportLock);
    // Copied under the lock and called after its release, so a callback that itself calls
    // SetReport or Report does not deadlock.
    report = Installed();
  }
  if (report) report(std::move(failure), starter);
}
