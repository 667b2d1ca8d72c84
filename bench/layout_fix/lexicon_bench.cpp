/*
 * Times the word lexicons from loading to look-up, and the trigram score beside them. Images are
 * read from disk and handed to the library's C entry; the look-ups then call its C++ functions
 * with a language number. Each look-up benchmark loads the lexicons first, so it can also be run
 * alone through a filter.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/trigram.h"
#include "pelko_core.h"

namespace {

using namespace pelko::layout_fix;

// A file that cannot be opened gives an empty string, not an error.
std::string read_image(const char* code) {
  std::ifstream in(std::string(PELKO_LEXICON_DIR) + "/" + code + ".fst", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Loads the three lexicons once; the store keeps them for every later benchmark.
void load_all() {
  // A static local's initializer runs once, so later calls cost only a check, and they come before
  // the timed loops anyway. The flag says that the loads were made, not that they succeeded.
  static const bool loaded = [] {
    for (const char* code : {"en", "ru", "uk"}) {
      const std::string image = read_image(code);
      pelko_layout_fix_lexicon_load(code, reinterpret_cast<const unsigned char*>(image.data()), image.size());
    }
    return true;
  }();
  benchmark::DoNotOptimize(loaded);
}

// Load time, and the store's resident size: its own copy of the image.
void BM_LexiconLoad(benchmark::State& state, const char* code) {
  // Read ahead of the loop, so the disk is not part of the load time.
  const std::string image = read_image(code);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pelko_layout_fix_lexicon_load(code, reinterpret_cast<const unsigned char*>(image.data()), image.size()));
  }
  state.counters["resident_bytes"] = static_cast<double>(image.size());
}
BENCHMARK_CAPTURE(BM_LexiconLoad, en, "en");
BENCHMARK_CAPTURE(BM_LexiconLoad, ru, "ru");
BENCHMARK_CAPTURE(BM_LexiconLoad, uk, "uk");

void BM_LexiconContains(benchmark::State& state, std::uint8_t language, const char* word) {
  load_all();
  for (auto _ : state) benchmark::DoNotOptimize(lexicon_contains(language, word));
}
BENCHMARK_CAPTURE(BM_LexiconContains, en_hello, en, "hello");
BENCHMARK_CAPTURE(BM_LexiconContains, uk_word, uk, "переконання");

void BM_LexiconFuzzy(benchmark::State& state, std::uint8_t language, const char* word) {
  load_all();
  for (auto _ : state) benchmark::DoNotOptimize(lexicon_fuzzy_matches(language, word));
}
BENCHMARK_CAPTURE(BM_LexiconFuzzy, en_3_letters, en, "teh");
// One letter too many; the Russian case below swaps two letters and the Ukrainian one drops one of
// a double "н".
BENCHMARK_CAPTURE(BM_LexiconFuzzy, en_6_letters, en, "helllo");
BENCHMARK_CAPTURE(BM_LexiconFuzzy, ru_6_letters, ru, "првиет");
BENCHMARK_CAPTURE(BM_LexiconFuzzy, uk_10_letters, uk, "переконаня");

void BM_LexiconCloseWord(benchmark::State& state, std::uint8_t language, const char* word) {
  load_all();
  for (auto _ : state) benchmark::DoNotOptimize(lexicon_has_close_word(language, word));
}
BENCHMARK_CAPTURE(BM_LexiconCloseWord, ru_6_letters, ru, "првиет");

void BM_TrigramScore(benchmark::State& state) {
  // Takes UTF-32 code points, unlike the UTF-8 words of the look-ups above.
  for (auto _ : state) benchmark::DoNotOptimize(word_trigram_score(ru, U"переключение"));
}
BENCHMARK(BM_TrigramScore);

}  // namespace
