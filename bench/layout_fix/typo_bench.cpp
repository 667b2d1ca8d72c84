#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "pelko_core.h"

namespace {

// A US keyboard in the key numbering whose letter places the engine knows, and the word "thier"
// ended by a space, with the host's guesses.
std::string typo_request(const char* extra) {
  static const char* const keys[][2] = {
      {"a", "0"},  {"s", "1"},  {"d", "2"},  {"f", "3"},  {"h", "4"},  {"g", "5"},  {"z", "6"},  {"x", "7"},
      {"c", "8"},  {"v", "9"},  {"b", "11"}, {"q", "12"}, {"w", "13"}, {"e", "14"}, {"r", "15"}, {"y", "16"},
      {"t", "17"}, {"o", "31"}, {"u", "32"}, {"i", "34"}, {"p", "35"}, {"l", "37"}, {"j", "38"}, {"k", "40"},
      {"n", "45"}, {"m", "46"}};
  std::string table = R"("49":" ")";
  for (const auto& key : keys) table += std::string(",\"") + key[1] + "\":\"" + key[0] + "\"";
  return std::string(R"({"keys":["17","4","34","14","15"],"boundary":"49","active":"us","typedKnown":false,)") +
         R"("guesses":["their","there","thief"],"layouts":[{"id":"us","language":"en","table":{)" + table + "}}]" +
         extra + "}";
}

void load_english_lexicon() {
  static const bool loaded = [] {
    std::ifstream in(std::string(PELKO_LEXICON_DIR) + "/en.fst", std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(in), {}};
    return pelko_layout_fix_lexicon_load("en", reinterpret_cast<const unsigned char*>(image.data()), image.size());
  }();
  benchmark::DoNotOptimize(loaded);
}

void run(benchmark::State& state, const std::string& request) {
  for (auto _ : state) {
    char* answer = pelko_layout_fix_typo(request.c_str());
    benchmark::DoNotOptimize(answer);
    pelko_string_free(answer);
  }
}

// The standard decision of one word: screening, own candidates, the frequency list and the choice.
void BM_TypoCheckStandard(benchmark::State& state) {
  load_english_lexicon();
  run(state, typo_request(""));
}
BENCHMARK(BM_TypoCheckStandard);

// The scorer's candidate list with the lexicon's close words, answered with "score".
void BM_TypoCheckScorerCandidates(benchmark::State& state) {
  load_english_lexicon();
  run(state, typo_request(R"(,"scorer":"qwen3-0.6b")"));
}
BENCHMARK(BM_TypoCheckScorerCandidates);

}  // namespace
