#include "thread_pool.h"

namespace pelko::ct2 {

struct ThreadPool::Batch {
  const std::function<void(size_t)>& part;
  size_t remaining;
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
  std::lock_guard lock(job.batch->mutex);
  if (--job.batch->remaining == 0) job.batch->done.notify_all();
}

void ThreadPool::work() {
  for (;;) {
    Job job{};
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = jobs_.front();
      jobs_.pop_front();
    }
    execute(job);
  }
}

void ThreadPool::run(size_t count, const std::function<void(size_t)>& part) {
  if (count == 0) return;
  if (workers_.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) part(i);
    return;
  }
  Batch batch{part, count, {}, {}};
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 1; i < count; ++i) jobs_.push_back({&batch, i});
  }
  wake_.notify_all();
  execute({&batch, 0});
  // The caller helps with whatever is queued, its own parts or another caller's, then waits.
  for (;;) {
    Job job{};
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) break;
      job = jobs_.front();
      jobs_.pop_front();
    }
    execute(job);
  }
  std::unique_lock lock(batch.mutex);
  batch.done.wait(lock, [&] { return batch.remaining == 0; });
}

}  // namespace pelko::ct2
