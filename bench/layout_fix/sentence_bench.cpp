/*
 * Times the sentence entry in the two forms the host calls it: without word answers, when it
 * returns the words to check, and with those answers filled in. Each request is built and
 * serialized once before the loop, so the figure covers the library's call and the release of its
 * answer.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../../core/tests/layout_fix/layout_fix_keyboards.h"
#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace {

using pelko::json::Value;

void load_lexicons() {
  static const bool loaded = [] {
    for (const char* code : {"en", "ru", "uk"}) {
      std::ifstream in(std::string(PELKO_LEXICON_DIR) + "/" + code + ".fst", std::ios::binary);
      const std::string image{std::istreambuf_iterator<char>(in), {}};
      pelko_layout_fix_lexicon_load(code, reinterpret_cast<const unsigned char*>(image.data()), image.size());
    }
    return true;
  }();
  benchmark::DoNotOptimize(loaded);
}

// The answer stays owned until it has been parsed, then goes back through the library's own
// release function; a null answer becomes a null value.
Value sentence_call(const Value& request) {
  const std::unique_ptr<char, void (*)(char*)> answer(
      pelko_layout_fix_sentence(pelko::json::write(request).c_str()), pelko_string_free);
  return answer ? *pelko::json::parse(answer.get()) : Value();
}

// Twelve Russian words typed on the English layout, as the host sends them on its two calls.
Value twelve_word_request(bool answered) {
  // Each word is the keys of a Russian one: "ghbdtn" is "привет", and the semicolon in "rf;lsq" is
  // the letter "ж" of "каждый", not punctuation.
  Value request = {{"text", "ghbdtn vbh z cnfk gbcfnm yjdsq rjl lkz yfitq ghjuhfvvs rf;lsq ltym "},
                   {"atStart", true},
                   {"active", "us"},
                   {"layouts", pelko::testing::keyboard_layouts()},
                   {"pairs", {"en-ru"}},
                   {"keyPositions", pelko::testing::keyboard_positions()}};
  if (!answered) return request;
  Value known = Value::array();
  for (const auto& check : sentence_call(request)["check"]) {
    // Stands in for the spell checker by language alone: an entry for "ru" is answered true, one
    // for "en" false, whatever the word.
    known.push_back({{"language", check["language"]}, {"word", check["word"]}, {"known", check["language"] == "ru"}});
  }
  request["known"] = known;
  return request;
}

void BM_SentenceDecision(benchmark::State& state, bool answered) {
  // Must come before the request is built, since the answered form already calls the entry to get
  // its list of checks.
  load_lexicons();
  const std::string request = pelko::json::write(twelve_word_request(answered));
  for (auto _ : state) {
    const std::unique_ptr<char, void (*)(char*)> answer(pelko_layout_fix_sentence(request.c_str()), pelko_string_free);
    benchmark::DoNotOptimize(answer.get());
  }
}
BENCHMARK_CAPTURE(BM_SentenceDecision, twelve_words_check, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SentenceDecision, twelve_words_decide, true)->Unit(benchmark::kMicrosecond);

}  // namespace
