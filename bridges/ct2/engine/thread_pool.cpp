#include "thread_pool.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pelko::ct2 {
namespace {

// A decoding step hands out products a few microseconds apart: waiting threads first spin for
// about that long before they sleep, as a wake-up through the system costs more.
constexpr int kSpins = 4000;

template <typename Ready>
bool spin_until(Ready ready) {
  for (int i = 0; i < kSpins; ++i) {
    if (ready()) return true;
    _mm_pause();
  }
  return false;
}

// The parts of one range not yet taken, [front, back), in one word so that its owner taking from
// the front and another thread taking from the back never both get the last part.
struct alignas(64) PoolRange {
  std::atomic<uint64_t> bounds;

  static uint64_t pack(uint64_t front, uint64_t back) { return front << 32 | back; }
  static size_t front(uint64_t bounds) { return static_cast<size_t>(bounds >> 32); }
  static size_t back(uint64_t bounds) { return static_cast<size_t>(bounds & 0xffffffffu); }

  // The part taken, or none when the range is used up.
  std::optional<size_t> take_front() {
    uint64_t seen = bounds.load(std::memory_order_relaxed);
    while (front(seen) < back(seen))
      if (bounds.compare_exchange_weak(seen, pack(front(seen) + 1, back(seen)))) return front(seen);
    return std::nullopt;
  }
  std::optional<size_t> take_back() {
    uint64_t seen = bounds.load(std::memory_order_relaxed);
    while (front(seen) < back(seen))
      if (bounds.compare_exchange_weak(seen, pack(front(seen), back(seen) - 1))) return back(seen) - 1;
    return std::nullopt;
  }
};

}  // namespace

struct ThreadPool::Batch {
  Batch(const std::function<void(size_t)>& part, size_t count, size_t threads)
      : part(part), count(count), range_count(std::min(threads, count)), ranges(range_count), remaining(count) {
    for (size_t i = 0; i < range_count; ++i)
      ranges[i].bounds.store(PoolRange::pack(i * count / range_count, (i + 1) * count / range_count));
  }

  const std::function<void(size_t)>& part;  // valid until the last part is done
  const size_t count;
  const size_t range_count;
  std::vector<PoolRange> ranges;
  // On a line of its own: the caller, spinning, reads it while the ranges are taken.
  alignas(64) std::atomic<size_t> remaining;
  std::atomic<bool> closed = false;
  std::mutex mutex;
  std::condition_variable done;
};

ThreadPool::ThreadPool(size_t threads) {
  for (size_t i = 1; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

// Each thread owns the range of its own number, the calling thread range 0, and runs it from the
// front: so a product's weight rows go to the same thread call after call and stay in that
// thread's caches. Then it takes from the back of every range, its own first. The first thread
// to find every part taken closes the batch, so that no thread looks at it again. The parts done
// are counted once per thread, not per part. A part that throws ends the program: its batch could never complete.
void ThreadPool::take_parts(const std::shared_ptr<Batch>& batch, size_t thread) noexcept {
  size_t done = 0;
  if (thread < batch->range_count)
    while (const auto index = batch->ranges[thread].take_front()) {
      batch->part(*index);
      ++done;
    }
  const size_t start = thread < batch->range_count ? thread : 0;
  for (size_t step = 0; step < batch->range_count; ++step)
    while (const auto index = batch->ranges[(start + step) % batch->range_count].take_back()) {
      batch->part(*index);
      ++done;
    }
  // Parts are only ever taken: every range seen empty means every part is taken.
  if (!batch->closed.exchange(true)) close(batch);
  if (done != 0 && batch->remaining.fetch_sub(done) == done) {
    std::lock_guard lock(batch->mutex);
    batch->done.notify_all();
  }
}

std::shared_ptr<ThreadPool::Batch> ThreadPool::first_open() {
  std::lock_guard lock(mutex_);
  return open_.empty() ? nullptr : open_.front();
}

void ThreadPool::close(const std::shared_ptr<Batch>& batch) {
  std::lock_guard lock(mutex_);
  if (const auto it = std::find(open_.begin(), open_.end(), batch); it != open_.end()) open_.erase(it);
  open_count_.store(open_.size());
}

void ThreadPool::work(size_t thread) {
  for (;;) {
    spin_until([this] { return open_count_.load() > 0; });
    if (const auto batch = first_open()) {
      take_parts(batch, thread);
      continue;
    }
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !open_.empty(); });
    if (open_.empty()) return;
  }
}

void ThreadPool::run(size_t count, const std::function<void(size_t)>& part) {
  if (workers_.empty() || count <= 1) {
    for (size_t i = 0; i < count; ++i) part(i);
    return;
  }
  auto batch = std::make_shared<Batch>(part, count, threads());
  {
    std::lock_guard lock(mutex_);
    open_.push_back(batch);
    open_count_.store(open_.size());
  }
  wake_.notify_all();
  take_parts(batch, 0);
  if (spin_until([&] { return batch->remaining.load() == 0; })) return;
  std::unique_lock lock(batch->mutex);
  batch->done.wait(lock, [&] { return batch->remaining.load() == 0; });
}

}  // namespace pelko::ct2
