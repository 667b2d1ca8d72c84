#include "thread_pool.h"

#include <immintrin.h>

#include <algorithm>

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

}  // namespace

struct ThreadPool::Batch {
  Batch(const std::function<void(size_t)>& part, size_t count) : part(part), count(count), remaining(count) {}

  const std::function<void(size_t)>& part;  // valid until the last part is done
  const size_t count;
  std::atomic<size_t> next = 0;
  std::atomic<size_t> remaining;
  std::mutex mutex;
  std::condition_variable done;
};

ThreadPool::ThreadPool(size_t threads) {
  for (size_t i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

// Whoever claims the last part closes the batch, so that no thread looks at it again. A part
// that throws ends the program: its batch could never complete.
void ThreadPool::claim_parts(const std::shared_ptr<Batch>& batch) noexcept {
  for (size_t index; (index = batch->next.fetch_add(1)) < batch->count;) {
    if (index + 1 == batch->count) close(batch);
    batch->part(index);
    if (batch->remaining.fetch_sub(1) == 1) {
      std::lock_guard lock(batch->mutex);
      batch->done.notify_all();
    }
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

void ThreadPool::work() {
  for (;;) {
    spin_until([this] { return open_count_.load() > 0; });
    if (const auto batch = first_open()) {
      claim_parts(batch);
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
  auto batch = std::make_shared<Batch>(part, count);
  {
    std::lock_guard lock(mutex_);
    open_.push_back(batch);
    open_count_.store(open_.size());
  }
  wake_.notify_all();
  claim_parts(batch);
  if (spin_until([&] { return batch->remaining.load() == 0; })) return;
  std::unique_lock lock(batch->mutex);
  batch->done.wait(lock, [&] { return batch->remaining.load() == 0; });
}

}  // namespace pelko::ct2
