#include "Foundation/Unawaited.h"

#include <mutex>

namespace {

std::mutex reportLock;
std::function<void(std::exception_ptr)>& Installed() {
  static std::function<void(std::exception_ptr)> report;
  return report;
}

}  // namespace

void Unawaited::SetReport(std::function<void(std::exception_ptr)> report) {
  const std::lock_guard<std::mutex> held(reportLock);
  Installed() = std::move(report);
}

void Unawaited::Report(std::exception_ptr failure) {
  std::function<void(std::exception_ptr)> report;
  {
    const std::lock_guard<std::mutex> held(reportLock);
    report = Installed();
  }
  if (report) report(std::move(failure));
}
