#include "Windows/ForegroundChangeWatcher.h"

#include <pthread.h>

#include <future>

#include "Windows/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

namespace {

// The watcher whose thread this is: the event callback is a plain function.
thread_local ForegroundChangeWatcher* watcherOfThisThread = nullptr;

}  // namespace

ForegroundChangeWatcher::ForegroundChangeWatcher() {
  std::promise<void> ready;
  auto started = ready.get_future();
  thread_ = std::thread([this, &ready] {
    pthread_setname_np(pthread_self(), "Pelkovox fg");
    watcherOfThisThread = this;
    threadId_ = GetCurrentThreadId();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                               &ForegroundChangeWatcher::Callback, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
      ready.set_exception(std::make_exception_ptr(SystemFailureException::RefusedByWindows(
          QStringLiteral("не поставился сторож EVENT_SYSTEM_FOREGROUND"), static_cast<std::int32_t>(GetLastError()))));
      return;
    }
    ready.set_value();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
  });
  try {
    started.get();
  } catch (...) {
    thread_.join();
    throw;
  }
}

ForegroundChangeWatcher::~ForegroundChangeWatcher() { Dispose(); }

void ForegroundChangeWatcher::Callback(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
  if (event == EVENT_SYSTEM_FOREGROUND && watcherOfThisThread != nullptr) Q_EMIT watcherOfThisThread->ForegroundChanged();
}

void ForegroundChangeWatcher::Dispose() {
  if (std::exchange(disposed_, true) || !thread_.joinable()) return;
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}
