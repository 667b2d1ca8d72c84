#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace pelko::ct2 {

// Threads started once and kept for the model's life, so that even small products can be
// shared out: a decoding step hands out about fifty, microseconds apart, so a hand-off takes no
// lock and allocates nothing. A call's parts are cut into one contiguous range per thread; each
// thread runs the range of its own number from the front, and a thread done with its own takes
// parts from the back of ranges others still work on. So each thread reads one run of memory,
// the same run in every call of the same size (its weights stay in its caches from call to
// call), while a thread the system has not yet run, or has stopped, holds back at most the part
// it is running. Between calls the threads spin a little, then sleep. One call uses the threads
// at a time: a call made while another runs (from another thread, or from inside a part) runs
// its parts on its own thread. The destructor joins the threads.
class ThreadPool {
 public:
  // `threads` counts the calling thread: 1 starts none and runs everything on the caller.
  explicit ThreadPool(size_t threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  size_t threads() const { return workers_.size() + 1; }
  // Runs part(0) … part(count − 1) on the pool's threads and the calling one.
  template <typename Part>
  void run(size_t count, const Part& part) {
    run_parts(count, [](const void* p, size_t index) { (*static_cast<const Part*>(p))(index); }, &part);
  }

 private:
  using PartCall = void (*)(const void* part, size_t index);
  struct Range;

  void run_parts(size_t count, PartCall call, const void* part);
  void work(size_t thread);
  void take_parts(size_t thread) noexcept;

  std::unique_ptr<Range[]> ranges_;  // one per thread, the calling thread's first
  // The call's part, written before its ranges are filled and read only by a thread that has
  // taken a part of them, so always the part of the range it took.
  PartCall call_ = nullptr;
  const void* part_ = nullptr;
  // Each on a line of its own: the waiting threads read them while the ranges are taken.
  alignas(64) std::atomic<uint32_t> calls_ = 0;  // counts the calls handed out: wakes the threads
  alignas(64) std::atomic<uint32_t> remaining_ = 0;  // parts of the running call not done yet
  alignas(64) std::atomic<uint32_t> sleeping_ = 0;  // threads waiting for the next call in the system
  std::atomic<bool> caller_sleeping_ = false;
  std::atomic_flag busy_;  // a call is running
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace pelko::ct2
