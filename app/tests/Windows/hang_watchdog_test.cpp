#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <atomic>
#include <thread>

#include "Windows/HangWatchdogPolicy.h"
#include "Windows/ThreadStackSampler.h"

namespace {

TEST(HangWatchdogPolicyTest, WhenAStallDeservesASample) {
  struct Case {
    const char* name;
    double now, lastAnswer;
    std::optional<double> lastSample, previousTick;
    bool sample;
  };
  const Case cases[] = {
      {"late tick: the watchdog itself was held up", 100, 0, std::nullopt, 97, false},
      {"a tick 2.5 intervals late still counts", 100, 0, std::nullopt, 97.5, true},
      {"silent 2.9 s", 100, 97.1, std::nullopt, 99, false},
      {"silent 3.0 s reaches the threshold", 100, 97, std::nullopt, 99, true},
      {"first tick of the watchdog", 100, 90, std::nullopt, std::nullopt, true},
      {"59 s after a sample", 159, 150, 100, 158, false},
      {"60 s after a sample", 160, 150, 100, 159, true},
  };
  HangWatchdogPolicy policy;
  for (const Case& c : cases) {
    EXPECT_EQ(policy.ShouldSample(c.now, c.lastAnswer, c.lastSample, c.previousTick), c.sample) << c.name;
  }
}

TEST(HangWatchdogPolicyTest, ReportNamesAndTheOldestBeyondTheLimit) {
  QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2));
  EXPECT_EQ(HangWatchdogPolicy::FileName(at), QStringLiteral("hang-20260307-090502.txt"));

  QStringList names;
  for (int day = 1; day <= 7; ++day) names.append(QStringLiteral("hang-2026030%1-120000.txt").arg(8 - day));
  names += {QStringLiteral("Hang-20200101-000000.txt"), QStringLiteral("hang-202001-000000.txt"),
            QStringLiteral("hang-20200101-000000.txt.bak"), QStringLiteral("notes.txt")};
  EXPECT_EQ(HangWatchdogPolicy{}.FilesToDelete(names),
            (QStringList{QStringLiteral("hang-20260301-120000.txt"), QStringLiteral("hang-20260302-120000.txt")}));
  EXPECT_TRUE(HangWatchdogPolicy{}.FilesToDelete(names.mid(0, 5)).isEmpty());
  HangWatchdogPolicy none;
  none.MaxFiles = -1;
  EXPECT_EQ(none.FilesToDelete(names.mid(0, 2)).size(), 2);
}

// Spins inside a function of its own, so the sample can be told to come from there; `inside` says
// the thread is in it.
__attribute__((noinline)) void BusyUiLoop(std::atomic<bool>& inside, std::atomic<bool>& stop) {
  inside = true;
  while (!stop.load(std::memory_order_relaxed)) {
  }
}

TEST(ThreadStackSamplerTest, ABusyThreadIsSampledWithNamedFrames) {
  std::unique_ptr<ThreadStackSampler> sampler;
  std::atomic<bool> inside{false}, stop{false};
  std::thread ui([&] {
    sampler = ThreadStackSampler::ForCurrentThread();
    if (sampler) {
      EXPECT_TRUE(sampler->Capture().empty()) << "the target cannot sample itself";
    }
    BusyUiLoop(inside, stop);
  });
  while (!inside) std::this_thread::yield();
  ASSERT_NE(sampler, nullptr);
  std::vector<std::uintptr_t> frames = sampler->Capture();
  stop = true;
  ui.join();

  ASSERT_GE(frames.size(), 2u);
  EXPECT_LE(frames.size(), static_cast<std::size_t>(ThreadStackSampler::MaxFrames));
  auto busy = reinterpret_cast<std::uintptr_t>(&BusyUiLoop);
  // The innermost frames are where the thread spins (an unoptimised build adds the atomic's load).
  const auto spinning = std::find_if(frames.begin(), frames.begin() + std::min<std::size_t>(frames.size(), 3),
                                     [&](std::uintptr_t frame) { return frame >= busy && frame < busy + 512; });
  ASSERT_NE(spinning, frames.begin() + std::min<std::size_t>(frames.size(), 3));
  for (std::uintptr_t frame : frames) {
    QString name = ThreadStackSampler::Describe(frame);
    EXPECT_TRUE(name.contains(QStringLiteral("+0x"))) << name.toStdString();
  }
  EXPECT_TRUE(ThreadStackSampler::Describe(*spinning).startsWith(QStringLiteral("pelkovox_tests+0x")));

  sampler->Dispose();
  EXPECT_TRUE(sampler->Capture().empty());
}

TEST(ThreadStackSamplerTest, AnAddressOutsideEveryModuleIsPlainHex) {
  EXPECT_EQ(ThreadStackSampler::Describe(0x10), QStringLiteral("0x10"));
}

}  // namespace
