// The translation engine on the base-sized model (see ct2_base_model.h), int8 and float32:
// sentences of 20 source tokens translated with beam 4 and greedily, int8 on 4 threads and on
// one, float32 on one; the load time and resident size after loading of the int8 model through
// the bridge and of the float32 model for float32 computation.
//
// Random weights never settle on the end token at a natural length (they end at once or never),
// so the translations go through the engine with the bridge's options except an output of at
// most 20 tokens, about the length of the source.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bridges/ct2_base_model.h"
#include "pelko_ct2.h"
#include "aligned_vector.h"
#include "thread_pool.h"
#include "translator.h"

namespace {

using ct2_base_model::kSpm;
using ct2_base_model::model_folder;
using ct2_base_model::vocabulary;
using ct2_base_model::Weights;

size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Opens and closes a model, giving the whole process's resident size while it is open and
// before the first open. The loads run before the translations, as in a program that has just
// started: memory the allocator keeps from earlier translations would count as the model's.
template <typename Open>
void measure_load(benchmark::State& state, Weights weights, Open open) {
  model_folder(weights);
  // Memory freed by the benchmarks before goes back to the system, so that it does not hide the model's.
  malloc_trim(0);
  const auto before = static_cast<double>(resident_bytes());
  double resident = 0;
  for (auto _ : state) {
    auto model = open(model_folder(weights));
    if (!model) state.SkipWithError("the model did not open");
    resident = static_cast<double>(resident_bytes());
  }
  state.counters["resident_mb_with_model_open"] = resident / 1e6;
  state.counters["resident_mb_before_open"] = before / 1e6;
}

// The int8 model through the bridge, as the program opens it: one replica of 4 threads.
void BM_Ct2BaseModelLoad(benchmark::State& state) {
  measure_load(state, Weights::Int8, [](const std::string& folder) {
    ct2b_handle* handle = ct2b_open(folder.c_str(), kSpm.c_str(), kSpm.c_str(), 1, 4, nullptr);
    return std::unique_ptr<ct2b_handle, void (*)(ct2b_handle*)>(handle, ct2b_close);
  });
}
BENCHMARK(BM_Ct2BaseModelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The float32 model for float32 computation, through the engine (the bridge computes in int8).
void BM_Ct2BaseModelLoadFloat32(benchmark::State& state) {
  measure_load(state, Weights::Float32,
               [](const std::string& folder) { return pelko::ct2::Translator::load(folder, pelko::ct2::Compute{}); });
}
BENCHMARK(BM_Ct2BaseModelLoadFloat32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void translate_sentences(benchmark::State& state, Weights weights, size_t beam, size_t threads) {
  pelko::ct2::Compute compute;
  compute.int8 = weights == Weights::Int8;
  compute.threads = threads;
  const auto translator = pelko::ct2::Translator::load(model_folder(weights), compute);
  // Sentences of 20 pieces of the SentencePiece model, then the end token.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> piece(2, 50);
  std::vector<std::vector<std::string>> sentences(8);
  for (auto& sentence : sentences) {
    for (int i = 0; i < 20; ++i) sentence.push_back(vocabulary()[static_cast<size_t>(piece(random))]);
    sentence.push_back("</s>");
  }
  pelko::ct2::TranslationOptions options;
  options.decoding.beam_size = beam;
  options.decoding.max_length = 20;
  size_t next = 0;
  int64_t target_tokens = 0;
  for (auto _ : state) {
    const auto result = translator->translate(sentences[next++ % sentences.size()], options);
    target_tokens += static_cast<int64_t>(result.front().tokens.size());
  }
  state.counters["target_tokens_per_second"] =
      benchmark::Counter(static_cast<double>(target_tokens), benchmark::Counter::kIsRate);
  state.counters["target_tokens_per_sentence"] =
      static_cast<double>(target_tokens) / static_cast<double>(state.iterations());
}

// int8 on the threads given, 4 and 1 for comparison.
void BM_Ct2BaseModelBeam4(benchmark::State& state) {
  translate_sentences(state, Weights::Int8, 4, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_Ct2BaseModelBeam4)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ct2BaseModelGreedy(benchmark::State& state) {
  translate_sentences(state, Weights::Int8, 1, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_Ct2BaseModelGreedy)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same weights in a float32 model, computed in float32 on one thread.
void BM_Ct2BaseModelBeam4Float32(benchmark::State& state) { translate_sentences(state, Weights::Float32, 4, 1); }
BENCHMARK(BM_Ct2BaseModelBeam4Float32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ct2BaseModelGreedyFloat32(benchmark::State& state) { translate_sentences(state, Weights::Float32, 1, 1); }
BENCHMARK(BM_Ct2BaseModelGreedyFloat32)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the memory gives the engine's threads: 256 MiB, far more than the caches hold, read once
// per iteration in one contiguous range per thread on the translator's pool, as the products
// read their weights. The bound on how far the threads can speed up a product that only streams.
__attribute__((target("avx2"))) int64_t ct2_stream_sum(const int8_t* bytes, size_t size) {
  __m256i total = _mm256_setzero_si256();
  for (size_t i = 0; i < size; i += 128)
    for (size_t k = 0; k < 128; k += 32)
      total = _mm256_add_epi64(total, _mm256_sad_epu8(_mm256_load_si256(reinterpret_cast<const __m256i*>(bytes + i + k)),
                                                      _mm256_setzero_si256()));
  alignas(32) int64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

void BM_Ct2MemoryStream(benchmark::State& state) {
  const auto threads = static_cast<size_t>(state.range(0));
  constexpr size_t kBytes = size_t{256} << 20;
  pelko::ct2::AlignedVector<int8_t> buffer(kBytes, 1);
  pelko::ct2::ThreadPool pool(threads);
  std::vector<int64_t> sums(threads * 8);  // a cache line per thread
  for (auto _ : state) {
    pool.run(threads, [&](size_t part) {
      const size_t share = kBytes / threads;
      sums[part * 8] = ct2_stream_sum(buffer.data() + part * share, share);
    });
    benchmark::DoNotOptimize(sums.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Ct2MemoryStream)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One hand-off to the pool and back, as a decoding step makes about fifty: a product of 16
// parts so small (16 outputs of 8 inputs each) that the time is the pool's own, on the threads
// given, the calling one among them; on one thread, the parts alone.
void BM_Ct2PoolHandOff(benchmark::State& state) {
  const auto threads = static_cast<size_t>(state.range(0));
  constexpr size_t kParts = 16, kOutputs = 16, kInputs = 8;
  const std::vector<float> weights(kParts * kOutputs * kInputs, 0.5f), x(kInputs, 1.0f);
  std::vector<float> y(kParts * kOutputs);
  pelko::ct2::ThreadPool pool(threads);
  for (auto _ : state) {
    pool.run(kParts, [&](size_t part) {
      for (size_t o = part * kOutputs; o < (part + 1) * kOutputs; ++o) {
        float sum = 0.0f;
        for (size_t i = 0; i < kInputs; ++i) sum += weights[o * kInputs + i] * x[i];
        y[o] = sum;
      }
    });
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_Ct2PoolHandOff)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
