#include <benchmark/benchmark.h>

#include <string>

#include "json/value.h"
#include "json/writer.h"
#include "entry_loop.h"
#include "pelko_core.h"

namespace {

using pelko::json::Value;

std::string words(const char* word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(word) + std::to_string(i) + ", ";
  return text;
}

// A live draft of sixty words whose last word changed, at every step of the window.
void BM_LiveTextConfirmedLength(benchmark::State& state, const char* word) {
  const std::string head = words(word, 59);
  run_entry(state, pelko_live_text_confirmed_length,
      pelko::json::write({{"previous", head + "tail"}, {"current", head + "Tails more"}}));
}
BENCHMARK_CAPTURE(BM_LiveTextConfirmedLength, latin, "Word");
BENCHMARK_CAPTURE(BM_LiveTextConfirmedLength, cyrillic, "Слово");

// A window of forty confirmed words past its limit, three kept parses.
void BM_SlidingWindowRoll(benchmark::State& state) {
  const std::string parse = words("word", 40);
  run_entry(state, pelko_sliding_window_roll,
      pelko::json::write({{"windowSamples", 500000},
                          {"limitSamples", 480000},
                          {"confirmedWords", 40},
                          {"volatileWords", 4},
                          {"silences", {120000, 250000, 410000}},
                          {"parses", {parse, parse, parse}}}));
}
BENCHMARK(BM_SlidingWindowRoll);

// A secretary step that matches released words and releases the tail before a pause.
void BM_SecretaryPauseRelease(benchmark::State& state) {
  const std::string confirmed = words("word", 30);
  Value starts = Value::array();
  for (int i = 0; i < 36; ++i) starts.push_back(i * 4000);
  run_entry(state, pelko_secretary_pause_release,
      pelko::json::write({{"grown", {"one", "two", "three", "four"}},
                          {"released", {"two", "three"}},
                          {"confirmed", confirmed},
                          {"latest", confirmed + "a b c d e f"},
                          {"wordStarts", starts},
                          {"silences", {139000}},
                          {"windowSamples", 144000}}));
}
BENCHMARK(BM_SecretaryPauseRelease);

}  // namespace
