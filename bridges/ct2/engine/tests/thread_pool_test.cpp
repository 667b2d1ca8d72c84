// The pool the products are shared out on: every part runs once, whatever the pool's size,
// also while several callers use it at once, a part calls it, or one of its threads is held
// up, and the pool ends cleanly right after.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "thread_pool.h"

namespace {

using pelko::ct2::ThreadPool;

TEST(ThreadPool, RunsEveryPartOnce) {
  for (const size_t threads : {1, 2, 4}) {
    ThreadPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (const size_t count : {0, 1, 3, 64}) {
      std::vector<std::atomic<int>> runs(count);
      pool.run(count, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(runs[i].load(), 1) << threads << " threads, part " << i << " of " << count;
    }
  }
}

TEST(ThreadPool, SeveralCallersAtOnce) {
  ThreadPool pool(3);
  constexpr size_t kCallers = 4, kCalls = 200, kParts = 5;
  std::vector<size_t> totals(kCallers);
  {
    std::vector<std::jthread> callers;
    for (size_t c = 0; c < kCallers; ++c)
      callers.emplace_back([&, c] {
        for (size_t call = 0; call < kCalls; ++call) {
          std::atomic<size_t> sum = 0;
          pool.run(kParts, [&](size_t i) { sum += i + 1; });
          // Every part of this call has finished when run returns.
          totals[c] += sum.load();
        }
      });
  }
  for (const size_t total : totals) EXPECT_EQ(total, kCalls * (kParts * (kParts + 1) / 2));
}

// A call made from inside a part, on the calling thread or another, runs all its parts too.
TEST(ThreadPool, CallsFromInsidePartsRunEveryPart) {
  ThreadPool pool(4);
  constexpr size_t kOuter = 8, kInner = 5;
  std::vector<std::atomic<int>> runs(kOuter * kInner);
  pool.run(kOuter, [&](size_t outer) { pool.run(kInner, [&](size_t inner) { ++runs[outer * kInner + inner]; }); });
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << "part " << i;
}

// A thread held up in one part keeps no other part waiting: the others, its own range's rest
// included, are taken over by the threads still running.
TEST(ThreadPool, HeldUpThreadsPartsAreTakenOver) {
  for (const size_t threads : {2, 4}) {
    ThreadPool pool(threads);
    constexpr size_t kParts = 16;
    std::atomic<size_t> others_done = 0;
    bool saw_all_others = false;
    pool.run(kParts, [&](size_t i) {
      if (i != 0) {
        ++others_done;
        return;
      }
      // A deadline only so that a fault fails the test rather than hanging it.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (others_done.load() < kParts - 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
      saw_all_others = others_done.load() == kParts - 1;
    });
    EXPECT_TRUE(saw_all_others) << threads << " threads";
  }
}

}  // namespace
