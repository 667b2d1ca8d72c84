#pragma once

#include <QtCore/QObject>

#include <atomic>
#include <thread>

#include "Windows/Win32/Win32Types.h"

// Tells when another window comes to the foreground: a thread of its own with a Windows event
// hook, raising `ForegroundChanged` on that thread once per switch.
class ForegroundChangeWatcher : public QObject {
  Q_OBJECT

 public:
  ForegroundChangeWatcher();
  ~ForegroundChangeWatcher() override;
  void Dispose();

 Q_SIGNALS:
  void ForegroundChanged();

 private:
  static void Callback(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                       DWORD time);

  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  HWINEVENTHOOK hook_ = nullptr;  // the watcher's thread only
  bool disposed_ = false;
};
