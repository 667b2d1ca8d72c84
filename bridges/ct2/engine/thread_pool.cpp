#include "thread_pool.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace pelko::ct2 {
namespace {

// A decoding step hands out products microseconds apart, and the search's bookkeeping between two
// steps takes up to about a hundred: waiting threads first spin for a few times that before they
// sleep, as a wake-up through the system costs more (tens of microseconds on a busy machine, and a
// system call for the thread that hands out the next call).
constexpr auto kSpinTime = std::chrono::microseconds(300);

template <typename Ready>
bool spin_until(Ready ready) {
  const auto end = std::chrono::steady_clock::now() + kSpinTime;
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (ready()) return true;
      _mm_pause();
    }
    if (std::chrono::steady_clock::now() >= end) return false;
  }
}

}  // namespace

// The parts of one range not yet taken, [front, back), in one word so that its owner taking from
// the front and another thread taking from the back never both get the last part.
struct alignas(64) ThreadPool::Range {
  std::atomic<uint64_t> bounds = 0;

  static uint64_t pack(uint64_t front, uint64_t back) { return front << 32 | back; }
  static size_t front(uint64_t bounds) { return static_cast<size_t>(bounds >> 32); }
  static size_t back(uint64_t bounds) { return static_cast<size_t>(bounds & 0xffffffffu); }

  // The part taken, or none when the range is used up.
  std::optional<size_t> take_front() {
    uint64_t seen = bounds.load(std::memory_order_relaxed);
    while (front(seen) < back(seen))
      if (bounds.compare_exchange_weak(seen, pack(front(seen) + 1, back(seen)), std::memory_order_acquire,
                                       std::memory_order_relaxed))
        return front(seen);
    return std::nullopt;
  }
  std::optional<size_t> take_back() {
    uint64_t seen = bounds.load(std::memory_order_relaxed);
    while (front(seen) < back(seen))
      if (bounds.compare_exchange_weak(seen, pack(front(seen), back(seen) - 1), std::memory_order_acquire,
                                       std::memory_order_relaxed))
        return back(seen) - 1;
    return std::nullopt;
  }
};

ThreadPool::ThreadPool(size_t threads) : ranges_(std::make_unique<Range[]>(std::max<size_t>(threads, 1))) {
  for (size_t i = 1; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
}

ThreadPool::~ThreadPool() {
  stopping_.store(true);
  calls_.fetch_add(1);
  calls_.notify_all();
  for (auto& worker : workers_) worker.join();
}

// Each thread owns the range of its own number, the calling thread range 0, and runs it from the
// front: so a product's weight rows go to the same thread call after call and stay in that
// thread's caches. Then it takes from the back of every range, its own first. A thread late for
// a call may find the next call's ranges: it runs those parts, which are the next call's too, as
// a call's ranges are filled only once every part of the one before is done. The parts done are
// counted once per thread, not per part. A part that throws ends the program: its call could
// never complete.
void ThreadPool::take_parts(size_t thread) noexcept {
  const size_t count = threads();
  uint32_t done = 0;
  while (const auto index = ranges_[thread].take_front()) {
    call_(part_, *index);
    ++done;
  }
  for (size_t step = 0; step < count; ++step)
    while (const auto index = ranges_[(thread + step) % count].take_back()) {
      call_(part_, *index);
      ++done;
    }
  if (done != 0 && remaining_.fetch_sub(done) == done && caller_sleeping_.load()) remaining_.notify_one();
}

void ThreadPool::work(size_t thread) {
  uint32_t seen = 0;
  for (;;) {
    if (!spin_until([&] { return calls_.load(std::memory_order_acquire) != seen; })) {
      sleeping_.fetch_add(1);
      calls_.wait(seen);
      sleeping_.fetch_sub(1);
    }
    seen = calls_.load(std::memory_order_acquire);
    if (stopping_.load()) return;
    take_parts(thread);
  }
}

void ThreadPool::run_parts(size_t count, PartCall call, const void* part) {
  if (workers_.empty() || count <= 1 || busy_.test_and_set(std::memory_order_acquire)) {
    for (size_t i = 0; i < count; ++i) call(part, i);
    return;
  }
  call_ = call;
  part_ = part;
  remaining_.store(static_cast<uint32_t>(count), std::memory_order_relaxed);
  const size_t range_count = std::min(threads(), count);
  for (size_t i = 0; i < threads(); ++i)
    ranges_[i].bounds.store(i < range_count ? Range::pack(i * count / range_count, (i + 1) * count / range_count) : 0,
                            std::memory_order_release);
  calls_.fetch_add(1);
  if (sleeping_.load() != 0) calls_.notify_all();
  take_parts(0);
  if (!spin_until([&] { return remaining_.load(std::memory_order_acquire) == 0; })) {
    caller_sleeping_.store(true);
    for (uint32_t left; (left = remaining_.load()) != 0;) remaining_.wait(left);
    caller_sleeping_.store(false);
  }
  busy_.clear(std::memory_order_release);
}

}  // namespace pelko::ct2
