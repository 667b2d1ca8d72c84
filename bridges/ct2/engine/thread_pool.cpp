#include "thread_pool.h"

#include <immintrin.h>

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
  Batch(const std::function<void(size_t)>& part, size_t count) : part(part), remaining(count) {}

  const std::function<void(size_t)>& part;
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

// A part that throws ends the program: its batch could never complete.
void ThreadPool::execute(const Job& job) noexcept {
  job.batch->part(job.index);
  if (job.batch->remaining.fetch_sub(1) == 1) {
    std::lock_guard lock(job.batch->mutex);
    job.batch->done.notify_all();
  }
}

bool ThreadPool::take(Job& job) {
  std::lock_guard lock(mutex_);
  if (jobs_.empty()) return false;
  job = std::move(jobs_.front());
  jobs_.pop_front();
  queued_.store(jobs_.size());
  return true;
}

void ThreadPool::work() {
  for (;;) {
    Job job;
    spin_until([this] { return queued_.load() > 0; });
    if (take(job)) {
      execute(job);
      continue;
    }
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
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
    for (size_t i = 1; i < count; ++i) jobs_.push_back({batch, i});
    queued_.store(jobs_.size());
  }
  wake_.notify_all();
  execute({batch, 0});
  // The caller helps with whatever is queued, its own parts or another caller's, then waits.
  for (Job job; take(job);) execute(job);
  if (spin_until([&] { return batch->remaining.load() == 0; })) return;
  std::unique_lock lock(batch->mutex);
  batch->done.wait(lock, [&] { return batch->remaining.load() == 0; });
}

}  // namespace pelko::ct2
