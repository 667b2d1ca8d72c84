// The engine bridges on the tests' fixtures: the voice-activity detector's real-time factor over
// a minute of spoken audio, and the tiny language model's tokens per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "pelko_llama.h"
#include "pelko_sherpa.h"

namespace {

constexpr int kRate = 16000;
constexpr int kAudioSeconds = 60;

// The spoken fixture (phrases between silences) repeated to one minute.
std::vector<float> minute_of_speech() {
  std::ifstream file(PELKO_SHERPA_FIXTURES "/speech.f32", std::ios::binary | std::ios::ate);
  std::vector<float> speech(static_cast<size_t>(file.tellg()) / sizeof(float));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(speech.data()), static_cast<std::streamsize>(speech.size() * sizeof(float)));
  std::vector<float> minute;
  while (minute.size() < static_cast<size_t>(kAudioSeconds) * kRate) {
    minute.insert(minute.end(), speech.begin(), speech.end());
  }
  minute.resize(static_cast<size_t>(kAudioSeconds) * kRate);
  return minute;
}

void BM_VadMinuteOfSpeech(benchmark::State& state) {
  const std::vector<float> audio = minute_of_speech();
  void* detector = pelko_vad_open(PELKO_SHERPA_FIXTURES "/silero_vad_v5.onnx", 0.5f, 0.5f, 0.25f,
                                  20.0f, 512, kRate, 60.0f);
  std::vector<float> segment;
  for (auto _ : state) {
    for (size_t at = 0; at < audio.size(); at += 512) {
      pelko_vad_accept(detector, audio.data() + at, 512);
      while (const int32_t size = pelko_vad_segment_size(detector)) {
        segment.resize(static_cast<size_t>(size));
        benchmark::DoNotOptimize(pelko_vad_take_segment(detector, segment.data(), size, nullptr));
      }
    }
    pelko_vad_reset(detector);
  }
  // Processing seconds per second of audio.
  state.counters["real_time_factor"] = benchmark::Counter(
      static_cast<double>(kAudioSeconds) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  pelko_vad_close(detector);
}
BENCHMARK(BM_VadMinuteOfSpeech)->Unit(benchmark::kMillisecond);

void BM_TinyModelTokens(benchmark::State& state) {
  llb_handle* handle = llb_open(PELKO_LLAMA_FIXTURES "/tiny.gguf", 512);
  int64_t tokens = 0;
  for (auto _ : state) {
    // A prompt ending in "f" answers punctuation, which never counts as a loop.
    llb_free(llb_generate_raw(handle, "f", 256, 0, 0.0f, 1, 1.0f, 64));
    tokens += llb_last_tokens(handle);
  }
  state.counters["tokens_per_second"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  llb_close(handle);
}
BENCHMARK(BM_TinyModelTokens)->Unit(benchmark::kMillisecond);

}  // namespace
