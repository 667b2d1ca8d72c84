#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <time.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "Meetings/MeetingRun.h"
#include "Meetings/MeetingTranslation.h"

namespace {

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A participants' session whose confirmed text grows by a sentence every few seconds.
class GrowingParticipants : public MeetingParticipants {
 public:
  QString confirmed;
  std::int64_t received = 0;
  SampleTap tap;
  QString Confirmed() const override { return confirmed; }
  std::int64_t TakeFreshStart() override { return received > 16000 ? received - 16000 : -1; }
  std::int64_t RunsStarted() const override { return 1; }
  std::int64_t ReceivedSamples() const override { return received; }
  std::int64_t HeardEnd() const override { return received; }
  double ParseEnd() const override { return 0; }
  double ParseSound() const override { return 0; }
  void SetSampleTap(SampleTap given) override { tap = std::move(given); }
};

// An own channel that finishes a phrase every few seconds.
class SpeakingOwner : public MeetingOwnChannel {
 public:
  std::vector<Phrase> ready;
  SampleTap tap;
  void SetSampleTap(SampleTap given) override { tap = std::move(given); }
  void Start() override {}
  void Stop(std::chrono::milliseconds) override {}
  void Dispose() override {}
  std::vector<Phrase> TakeReady() override { return std::exchange(ready, {}); }
  bool Listening() const override { return true; }
  bool Overloaded() const override { return false; }
  std::optional<QString> MicrophoneId() const override { return std::nullopt; }
  QCoro::Task<bool> SwitchTo(std::optional<QString>) override { co_return false; }
};

}  // namespace

// The meeting run's own work for one minute of a meeting with its sound kept: both channels'
// buffers through the taps into the mix and the WAV, a pump every 50 ms, a line on each channel
// every three seconds through the store. The engines (recognition, voice detection) are not in
// it. "coreShare" is the process's CPU time per second of meeting audio: 0.01 is 1 % of a core.
static void BM_MeetingRunOwnCostPerMinute(benchmark::State& state) {
  constexpr int kTicks = 60 * 20;
  constexpr std::size_t kTickSamples = 800;
  const std::vector<float> buffer(kTickSamples, 0.1f);
  double cpu = 0;
  for (auto _ : state) {
    QTemporaryDir folder;
    GrowingParticipants participants;
    const double started = ProcessSeconds();
    {
      MeetingRun run(participants, MeetingStore(folder.filePath(QStringLiteral("recordings"))), QStringLiteral("t"),
                     QStringLiteral("a"), folder.filePath(QStringLiteral("audio")));
      auto owner = std::make_shared<SpeakingOwner>();
      run.ListenToOwner(owner);
      for (int tick = 0; tick < kTicks; ++tick) {
        const double at = tick * 0.05;
        participants.tap(buffer);
        participants.received += kTickSamples;
        owner->tap(buffer, at);
        if (tick % 60 == 30) {
          participants.confirmed += QStringLiteral(" Коллеги, давайте обсудим следующий пункт повестки.");
          owner->ready.push_back({QStringLiteral("Да, согласен, продолжаем."), at - 1, at});
        }
        run.Pump();
      }
      run.StopOwnVoice();
      run.CloseAudio();
      std::promise<void> written;
      run.AfterPendingWrites([&] { written.set_value(); });
      written.get_future().wait();
    }
    cpu += ProcessSeconds() - started;
  }
  state.counters["coreShare"] = cpu / (60.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MeetingRunOwnCostPerMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

// A change of the translation target in a two-hour meeting of 2,000 translated lines, as the shell
// makes it: the record, read off the UI thread, handed to the translation on the UI thread, then
// each delivery of a new translation. "longestUiMs" is the longest of those UI-thread blocks; the
// writes they hand on run on the translation's own thread and are waited for outside the measure.
// "loadMs" is the record's read, which no longer runs on the UI thread.
static void BM_MeetingTranslationTargetChange(benchmark::State& state) {
  constexpr int kLines = 2000;
  QTemporaryDir folder;
  const MeetingStore store(folder.filePath(QStringLiteral("recordings")));
  const QString id = store.Begin(QStringLiteral("t"), QStringLiteral("a"));
  // The meeting written in one go: adding 2,000 lines one by one rewrites the record each time.
  nlohmann::json meeting = *store.Load(id);
  nlohmann::json lines = nlohmann::json::array();
  for (int line = 0; line < kLines; ++line) {
    lines.push_back({{"id", "line-" + std::to_string(line)},
                     {"channel", "participants"},
                     {"startOffset", line * 3.6},
                     {"endOffset", line * 3.6 + 3},
                     {"originalText", QStringLiteral("Коллеги, давайте обсудим пункт %1 повестки.").arg(line).toStdString()},
                     {"originalLanguage", nullptr},
                     {"translatedText", "Colleagues, let us discuss item " + std::to_string(line) + "."},
                     {"translatedLanguage", "en"}});
  }
  meeting["lines"] = std::move(lines);
  store.Write(id, meeting);
  double longest = 0;
  double loadMs = 0;
  for (auto _ : state) {
    std::mutex lock;
    std::vector<std::function<void()>> posted;
    const auto translation = std::make_shared<MeetingTranslation>(
        store, id, [](const QString& text, const QString& target, QString&) { return text + QStringLiteral(" → ") + target; },
        [&](std::function<void()> action) {
          const std::lock_guard guard(lock);
          posted.push_back(std::move(action));
        },
        [](const QString&) {}, 1);
    const auto timed = [&longest](const std::function<void()>& block) {
      const auto started = std::chrono::steady_clock::now();
      block();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    };
    // Runs the deliveries until no worker is left: each worker and each delivery holds the object.
    const auto deliver = [&](bool measured) {
      while (true) {
        std::vector<std::function<void()>> actions;
        {
          const std::lock_guard guard(lock);
          actions.swap(posted);
        }
        for (const auto& action : actions) measured ? timed(action) : action();
        actions.clear();
        if (translation.use_count() == 1) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    translation->Update(*store.Load(id), QStringLiteral("en"));
    deliver(false);
    translation->WaitForWrites();
    std::optional<nlohmann::json> record;
    const auto loading = std::chrono::steady_clock::now();
    record = store.Load(id);
    loadMs = std::max(loadMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loading).count());
    timed([&] { translation->Update(*record, QStringLiteral("de")); });
    deliver(true);
    translation->WaitForWrites();
  }
  state.counters["longestUiMs"] = longest;
  state.counters["loadMs"] = loadMs;
}
BENCHMARK(BM_MeetingTranslationTargetChange)->Unit(benchmark::kMillisecond)->Iterations(3);
