#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Starts a background thread that runs `start`, then its message loop until WM_QUIT, then
// `finish`. Returns once `start` is done; when it threw, `finish` has run, the thread is joined
// and the failure is rethrown here.
void StartLoopThread(std::thread& thread, const char* name, std::function<void()> start,
                     std::function<void()> finish);

// Actions queued from any thread and run, in order, by the thread that drains them.
class WorkQueue {
 public:
  void Push(std::function<void()> action);
  void Drain();

 private:
  std::mutex mu_;
  std::deque<std::function<void()>> actions_;
};
