#include "Windows/Win32/Win32Backend.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/QtPump.h"

namespace {

std::once_flag installed;
std::unique_ptr<Win32Backend> backend;
// The Qt pump comes with the first call made on the UI thread once the application object exists.
std::atomic<bool> pumpInstalled{false};
std::mutex pumpMu;
thread_local DWORD lastError = 0;

void InstallOnce(const std::string& kind) {
  std::call_once(installed, [&] {
    if (kind != "desk") throw std::invalid_argument("unknown Windows backend: " + kind);
    backend = std::make_unique<desk::DeskBackend>();
  });
}

}  // namespace

void Win32Backend::Install(const std::string& kind) { InstallOnce(kind); }

std::string Win32Backend::KindFromEnvironment() {
  const char* kind = std::getenv("PELKO_PLATFORM");
  return kind == nullptr || *kind == 0 ? std::string("desk") : std::string(kind);
}

Win32Backend& Win32Backend::Current() {
  if (!backend) InstallOnce("desk");
  if (!pumpInstalled.load(std::memory_order_relaxed)) {
    std::lock_guard lock(pumpMu);
    if (!pumpInstalled && desk::QtPump::InstallOnUiThread()) pumpInstalled = true;
  }
  return *backend;
}

DWORD Win32Backend::LastError() { return lastError; }

void Win32Backend::SetLastError(DWORD code) { lastError = code; }
