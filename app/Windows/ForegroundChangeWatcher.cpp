#include "Windows/ForegroundChangeWatcher.h"

#include "Foundation/SystemFailureException.h"
#include "Windows/LoopThread.h"
#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

namespace {

// The watcher whose thread this is: the event callback is a plain function.
thread_local ForegroundChangeWatcher* watcherOfThisThread = nullptr;

}  // namespace

ForegroundChangeWatcher::ForegroundChangeWatcher() {
  StartLoopThread(
      thread_, "Pelkovox fg",
      [this] {
        watcherOfThisThread = this;
        threadId_ = GetCurrentThreadId();
        hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                &ForegroundChangeWatcher::Callback, 0, 0, WINEVENT_OUTOFCONTEXT);
        if (hook_ == nullptr) {
          throw SystemFailureException::RefusedByWindows(QStringLiteral("не поставился сторож EVENT_SYSTEM_FOREGROUND"),
                                                         static_cast<std::int32_t>(GetLastError()));
        }
      },
      [this] {
        if (hook_ != nullptr) UnhookWinEvent(std::exchange(hook_, nullptr));
      });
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
