#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "Speech/MeetingAudioEncoding.h"
#include "Speech/WaveFile.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

static double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// AAC encoding of a meeting recording: ten seconds of 16 kHz speech-like sound into an M4A.
// The "x_realtime" counter is seconds of audio encoded per second of wall time.
static void BM_M4aEncodingOfTenSeconds(benchmark::State& state) {
  QTemporaryDir folder;
  const QString wav = folder.filePath(QStringLiteral("meeting.wav"));
  constexpr double kSeconds = 10;
  std::vector<float> samples(static_cast<std::size_t>(kSeconds * 16000));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = i / 16000.0;
    samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)));
  }
  WaveFile::Write(wav, samples, 16000);
  for (auto _ : state) MeetingAudioEncoding::Encode(wav, folder.filePath(QStringLiteral("meeting.m4a")));
  state.counters["x_realtime"] =
      benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M4aEncodingOfTenSeconds)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A microphone captured on the desk and drained by the program's capture thread for one second
// of real time per iteration. "cpu_percent" is the process CPU time spent per second of 16 kHz
// audio delivered, in percent of one core: the capture's polling, the desk's packets and the
// callback's copies together.
static void BM_CaptureAndDrainOneSecond(benchmark::State& state) {
  desk::Desktop::Reset();
  desk::Driver driver;
  const auto mic = driver.AddMicrophone(u"USB Mic");
  driver.SpeakTone(mic, 440, -12, 600);
  auto capture = WasapiSourceListing::Open(AudioSource::InputDevice{QString::fromStdU16String(mic), QStringLiteral("USB Mic")});
  std::atomic<std::size_t> delivered{0};
  capture->Start([&](std::vector<float> samples) { delivered += samples.size(); }, {});
  double cpuSeconds = 0;
  std::size_t samples = 0;
  for (auto _ : state) {
    const std::size_t before = delivered;
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cpuSeconds += ProcessCpuSeconds() - cpuBefore;
    samples += delivered - before;
  }
  capture->Dispose();
  state.counters["cpu_percent"] = 100.0 * cpuSeconds / (static_cast<double>(samples) / 16000.0);
}
BENCHMARK(BM_CaptureAndDrainOneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);
