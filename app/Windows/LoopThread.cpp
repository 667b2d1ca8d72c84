/*
 * Runs a named thread with a message loop, and a queue whose actions run on whichever thread
 * drains it. The starter and the new thread meet at one promise: the caller sleeps until `start`
 * has succeeded or failed, and only success enters the loop.
 */
#include "Windows/LoopThread.h"

#include <pthread.h>

#include <exception>
#include <future>

#include "Windows/Win32/NativeMethods.h"

void StartLoopThread(std::thread& thread, const char* name, std::function<void()> start,
                     std::function<void()> finish) {
  std::promise<void> ready;
  auto started = ready.get_future();
  thread = std::thread([&ready, name, start = std::move(start), finish = std::move(finish)] {
    pthread_setname_np(pthread_self(), name);
    try {
      start();
    } catch (...) {
      // Runs before the exception is handed over, so the caller wakes only after the cleanup.
      finish();
      ready.set_exception(std::current_exception());
      return;
    }
    ready.set_value();
    MSG message{};
    while (NativeMethods::GetMessageW(&message, nullptr, 0, 0) > 0) {
      NativeMethods::TranslateMessage(&message);
      NativeMethods::DispatchMessageW(&message);
    }
    finish();
  });
  try {
    started.get();
  } catch (...) {
    thread.join();
    throw;
  }
}

void WorkQueue::Push(std::function<void()> action) {
  std::lock_guard lock(mu_);
  actions_.push_back(std::move(action));
}

void WorkQueue::Drain() {
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(mu_);
      if (actions_.empty()) return;
      action = std::move(actions_.front());
      actions_.pop_front();
    }
    // Runs outside the lock, so an action may itself call Push; this loop then runs the new one
    // too.
    action();
  }
}
