#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <time.h>

#include <cmath>
#include <future>

#include "Meetings/MeetingRun.h"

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
