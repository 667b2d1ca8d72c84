#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pelko::ct2 {

// Threads started once and kept for the model's life, so that even small products can be
// shared out. A call's parts are cut into one contiguous range per thread; each thread runs the
// range of its own number from the front, and a thread done with its own takes parts from the
// back of ranges others still work on. So each thread reads one run of memory, the same run in
// every call of the same size (its weights stay in its caches from call to call), and the parts are
// handed out with few exchanges between threads, while a thread the system has not yet run, or
// has stopped, holds back at most the part it is running. Several callers may run work at once;
// each call returns when its own parts are done. The destructor joins the threads.
class ThreadPool {
 public:
  // `threads` counts the calling thread: 1 starts none and runs everything on the caller.
  explicit ThreadPool(size_t threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  size_t threads() const { return workers_.size() + 1; }
  // Runs part(0) … part(count − 1) on the pool's threads and the calling one.
  void run(size_t count, const std::function<void(size_t)>& part);

 private:
  struct Batch;

  void work(size_t thread);
  std::shared_ptr<Batch> first_open();
  void close(const std::shared_ptr<Batch>& batch);
  void take_parts(const std::shared_ptr<Batch>& batch, size_t thread) noexcept;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> open_;  // batches with parts nobody has claimed yet
  // open_.size(), read without the lock while spinning: on a line of its own, away from the lock.
  alignas(64) std::atomic<size_t> open_count_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace pelko::ct2
