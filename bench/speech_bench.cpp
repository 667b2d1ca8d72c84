// The speech road's own cost beside the engine's: a dictation run over spoken audio, and the
// voice-activity detector with the sliding window over a minute of speech, on the toy transducer.
// Counters per second of audio: "engine_ms" is the recogniser's time, "vad_ms" the detector's,
// "own_ms" the rest of the road (queues, window bookkeeping, core decisions, levels).
#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstring>

#include "Foundation/ProgramFolder.h"
#include "Speech/DictationRun.h"
#include "Speech/SileroSilenceWatcher.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/WindowParse.h"

namespace {

std::vector<float> ReadWav(const char* path) {
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const qsizetype data = bytes.indexOf("data");
  std::vector<float> samples(static_cast<std::size_t>(bytes.size() - data - 8) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t value = 0;
    std::memcpy(&value, bytes.constData() + data + 8 + 2 * i, 2);
    samples[i] = static_cast<float>(value) / 32768.0f;
  }
  return samples;
}

struct ToyModel {
  ToyModel() {
    for (const char* part : {"encoder", "decoder", "joiner"}) {
      QFile::copy(QStringLiteral(PELKO_SHERPA_FIXTURES "/") + QString::fromUtf8(part) + QStringLiteral(".onnx"),
                  folder.filePath(QString::fromUtf8(part) + QStringLiteral(".int8.onnx")));
    }
    QFile::copy(QStringLiteral(PELKO_SHERPA_FIXTURES "/tokens.txt"), folder.filePath(QStringLiteral("tokens.txt")));
    recognizer = SherpaRecognizer::Open(folder.path(), 1, QString());
  }
  QTemporaryDir folder;
  std::unique_ptr<SherpaRecognizer> recognizer;
};

// A capture the benchmark plays itself, on its own thread, chunk by chunk.
class HandCapture : public SampleCapture {
 public:
  void Start(OnSamples onSamples, OnFailed) override { deliver = std::move(onSamples); }
  void Stop() override {}
  OnSamples deliver;
};

// The detector as the session opens it.
std::shared_ptr<SileroSilenceWatcher> Watcher() {
  const QString model = ProgramFolder() + QStringLiteral("/silero_vad.onnx");
  return std::make_shared<SileroSilenceWatcher>(SpeechSegmenter::Open(model, 0.5f, 0.3f, 0.25f, 20.0f, 16000, 60.0f),
                                                model, 16000);
}

// The detector's own share: the same audio through a fresh detector alone, in 10 ms chunks.
double DetectorMilliseconds(const std::vector<float>& audio) {
  auto alone = Watcher();
  const double started = TranscriptTimeline::Now();
  for (std::size_t at = 0; at < audio.size(); at += 160) {
    alone->Accept(audio.data() + at, static_cast<std::int32_t>(std::min<std::size_t>(160, audio.size() - at)));
  }
  return TranscriptTimeline::Now() - started;
}

void Report(benchmark::State& state, double audioSeconds, double totalMs, double engineMs, double vadMs) {
  const double runs = static_cast<double>(state.iterations());
  const double perSecond = runs * audioSeconds;
  state.counters["engine_ms"] = engineMs / perSecond;
  state.counters["vad_ms"] = vadMs / perSecond;
  state.counters["own_ms"] = (totalMs - engineMs - vadMs) / perSecond;
  state.counters["own_pct_of_engine"] = 100 * (totalMs - engineMs - vadMs) / engineMs;
  state.counters["rtf"] = totalMs / 1000 / perSecond;
}

// The dictation run as the session drives it: 10 ms chunks from the capture, a pump every 30 ms
// of audio, then the stop.
void DictationRunOverSpeech(benchmark::State& state) {
  const auto audio = ReadWav(PELKO_SPEECH_AUDIO_60S);
  const std::vector<float> dictation(audio.begin(), audio.begin() + 20 * 16000);
  ToyModel model;
  double totalMs = 0, engineMs = 0, vadMs = 0;
  for (auto _ : state) {
    auto capture = std::make_shared<HandCapture>();
    auto watcher = Watcher();
    DictationRun run({.Capture = capture,
                      .Parse =
                          [&](const std::vector<float>& samples) {
                            const double started = TranscriptTimeline::Now();
                            auto heard = WindowParse(*model.recognizer, samples);
                            engineMs += TranscriptTimeline::Now() - started;
                            return heard;
                          },
                      .Substitute = [](const QString& text) { return text; },
                      .SilenceWatcher = watcher});
    const double started = TranscriptTimeline::Now();
    run.Start();
    for (std::size_t at = 0; at < dictation.size(); at += 160) {
      capture->deliver(std::vector<float>(dictation.begin() + static_cast<std::ptrdiff_t>(at),
                                          dictation.begin() + static_cast<std::ptrdiff_t>(std::min(at + 160, dictation.size()))));
      if ((at / 160) % 3 == 2) run.Pump();
    }
    run.DrainForStop();
    benchmark::DoNotOptimize(run.Window().Finish());
    totalMs += TranscriptTimeline::Now() - started;
    vadMs += DetectorMilliseconds(dictation);
  }
  Report(state, 20, totalMs, engineMs, vadMs);
}
BENCHMARK(DictationRunOverSpeech)->Unit(benchmark::kMillisecond)->Iterations(3);

// The detector and the sliding window alone over a minute of speech, fed in 10 ms chunks.
void VoiceActivityAndWindowOverAMinute(benchmark::State& state) {
  const auto audio = ReadWav(PELKO_SPEECH_AUDIO_60S);
  ToyModel model;
  double totalMs = 0, engineMs = 0, vadMs = 0;
  for (auto _ : state) {
    SlidingWindow::Options options;
    options.SilenceWatcher = Watcher();
    SlidingWindow window(
        [&](const std::vector<float>& samples) {
          const double started = TranscriptTimeline::Now();
          auto heard = WindowParse(*model.recognizer, samples);
          engineMs += TranscriptTimeline::Now() - started;
          return heard;
        },
        options);
    const double started = TranscriptTimeline::Now();
    for (std::size_t at = 0; at < audio.size(); at += 160) {
      window.Accept(audio.data() + at, static_cast<std::int32_t>(std::min<std::size_t>(160, audio.size() - at)));
    }
    benchmark::DoNotOptimize(window.Finish());
    totalMs += TranscriptTimeline::Now() - started;
    vadMs += DetectorMilliseconds(audio);
  }
  Report(state, static_cast<double>(audio.size()) / 16000, totalMs, engineMs, vadMs);
}
BENCHMARK(VoiceActivityAndWindowOverAMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
