/*
 * Times speaker grouping on synthetic embeddings, first as a direct call and then through the JSON
 * entry, at 1000 and 5000 lines each.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "entry_loop.h"
#include "json/value.h"
#include "json/writer.h"
#include "meetings/speaker_clustering/clustering.h"
#include "pelko_core.h"

namespace {

using pelko::meetings::SpeakerEmbedding;

// A meeting of a dozen voices, one embedding per participants' line of 3 to 15 seconds.
std::vector<SpeakerEmbedding> meeting_embeddings(std::size_t lines) {
  // Seeding with the line count repeats the same meeting on each run of a build, so both
  // benchmarks group equal input at equal sizes.
  std::mt19937_64 random(lines);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> seconds(3.0, 15.0);
  std::vector<std::vector<double>> voices(12, std::vector<double>(pelko::meetings::embedding_dimension));
  for (auto& voice : voices) {
    for (auto& component : voice) component = normal(random);
  }
  std::vector<SpeakerEmbedding> embeddings;
  for (std::size_t line = 0; line < lines; ++line) {
    // The voice is copied, so the noise added below leaves the shared original unchanged for later
    // lines.
    SpeakerEmbedding embedding{"line " + std::to_string(line), seconds(random), voices[random() % voices.size()]};
    // Noise variance 0.81 beside voice variance 1 puts two lines of one voice near cosine 1 /
    // 1.81, about 0.55, in high dimensions; different voices stay near 0.
    for (auto& component : embedding.vector) component += 0.9 * normal(random);
    embeddings.push_back(std::move(embedding));
  }
  return embeddings;
}

// The grouping alone.
void BM_SpeakerGrouping(benchmark::State& state) {
  // Built ahead of the loop, so generating the data is not timed.
  const auto embeddings = meeting_embeddings(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pelko::meetings::group_speakers(embeddings));
}
BENCHMARK(BM_SpeakerGrouping)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// What the program waits for: the entry with its request's reading and its answer.
void BM_MeetingSpeakersEntry(benchmark::State& state) {
  pelko::json::Value listed = pelko::json::Value::array();
  for (const auto& embedding : meeting_embeddings(static_cast<std::size_t>(state.range(0)))) {
    listed.push_back({{"lineID", embedding.line_id}, {"seconds", embedding.seconds}, {"vector", embedding.vector}});
  }
  // The request is serialised once, before run_entry begins, which keeps writing it out of the
  // measurement.
  run_entry(state, pelko_meeting_speakers, pelko::json::write({{"embeddings", listed}}));
}
BENCHMARK(BM_MeetingSpeakersEntry)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
