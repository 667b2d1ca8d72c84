// The per-word road of the layout fix with the real lexicons and tables: the decision's cost per word
// end, and how often the most frequent words are kept when typed right and repaired when typed in
// the other layout. The host's spell checker is played by the lexicons, which hold its word forms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../../core/tests/layout_fix/layout_fix_keyboards.h"
#include "../../core/tests/layout_fix/real_lexicons.h"
#include "json/reader.h"
#include "json/writer.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/tables.h"
#include "pelko_core.h"
#include "text/unicode.h"

namespace {

using pelko::json::Value;
using namespace pelko::layout_fix;
using namespace pelko::testing;

constexpr std::size_t quality_words = 2000;

Value call(char* (*entry)(const char*), const std::string& request) {
  const std::unique_ptr<char, void (*)(char*)> answer(entry(request.c_str()), pelko_string_free);
  return answer ? *pelko::json::parse(answer.get()) : Value();
}

bool host_knows(std::uint8_t language, const std::string& word) {
  return lexicon_contains(language, word) || lexicon_contains(language, pelko::text::lower_case(word));
}

// One word end as the host plays it: candidates, look-ups, decision, and the judge when asked (the
// judge takes the reading the spell checker knows).
Value word_end(Value request) {
  const Value candidates = call(pelko_layout_fix_candidates, pelko::json::write(request));
  if (candidates.is_null()) return candidates;
  Value known = Value::array();
  for (const auto& check : candidates.at("check")) {
    const std::string code = check.at("language"), word = check.at("word");
    known.push_back({{"language", code}, {"word", word}, {"known", host_knows(*language_from_code(code), word)}});
  }
  request["known"] = known;
  Value answer = call(pelko_layout_fix_decide, pelko::json::write(request));
  if (answer.value("action", "") == "askJudge") {
    const bool english_active = request.at("active") == us_keyboard.id;
    const std::string b = answer.at("b");
    const bool b_known = english_active ? host_knows(ru, b) || host_knows(uk, b) : host_knows(en, b);
    const std::uint8_t active_language = english_active ? std::uint8_t{en} : *language_from_code(std::string(request.at("active")));
    const bool b_wins = b_known && !host_knows(active_language, answer.at("a"));
    request["judge"] = b_wins ? "B" : "A";
    answer = call(pelko_layout_fix_decide, pelko::json::write(request));
    answer["judged"] = true;
  }
  return answer;
}

std::vector<std::string> most_frequent(std::uint8_t language, std::size_t count) {
  std::vector<std::pair<std::string, std::uint32_t>> rows;
  for (const auto& [word, frequency] : word_frequency_table(language)) rows.emplace_back(word, frequency.count);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<std::string> words;
  for (std::size_t i = 0; i < rows.size() && i < count; ++i) words.push_back(rows[i].first);
  return words;
}

struct Trial {
  std::vector<std::string> keys;
  const char* active;
  std::string word;  // what the user meant
};

struct Language {
  std::uint8_t language;
  const Keyboard* own;
  const Keyboard* other;
};

constexpr Language quality_languages[] = {{en, &us_keyboard, &ru_keyboard},
                                          {ru, &ru_keyboard, &us_keyboard},
                                          {uk, &uk_keyboard, &us_keyboard}};

// Each frequent word typed on its own layout and typed with the same keys while the other script's
// layout was active.
std::pair<std::vector<Trial>, std::vector<Trial>> trials(const Language& language, std::size_t count) {
  std::vector<Trial> right, wrong;
  for (const auto& word : most_frequent(language.language, count)) {
    const auto keys = keys_typing(pelko::text::to_code_points(word), *language.own);
    if (!keys) continue;
    right.push_back({*keys, language.own->id, word});
    wrong.push_back({*keys, language.other->id, word});
  }
  return {right, wrong};
}

// The host's two calls at a word end, the spell checker's answers (all "not a word") prepared ahead so
// that only the library's work is timed.
void BM_WordDecision(benchmark::State& state) {
  load_real_lexicons();
  std::vector<std::pair<std::string, std::string>> calls;
  for (const auto& language : quality_languages) {
    auto [right, wrong] = trials(language, 200);
    right.insert(right.end(), wrong.begin(), wrong.end());
    for (const auto& trial : right) {
      Value request = word_request_for(trial.keys, trial.active);
      const std::string candidates_request = pelko::json::write(request);
      request["known"] = Value::array();
      for (const auto& check : call(pelko_layout_fix_candidates, candidates_request).at("check")) {
        request["known"].push_back({{"language", check.at("language")}, {"word", check.at("word")}, {"known", false}});
      }
      calls.emplace_back(candidates_request, pelko::json::write(request));
    }
  }
  std::vector<double> micros;
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [candidates, decide] = calls[next++ % calls.size()];
    const auto start = std::chrono::steady_clock::now();
    pelko_string_free(pelko_layout_fix_candidates(candidates.c_str()));
    pelko_string_free(pelko_layout_fix_decide(decide.c_str()));
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_WordDecision)->Unit(benchmark::kMicrosecond);

// The quality report: shares in per cent over the words that the layout can type.
void BM_WordQuality(benchmark::State& state, std::size_t which) {
  load_real_lexicons();
  const auto [right, wrong] = trials(quality_languages[which], quality_words);
  double kept = 0, repaired = 0, judged = 0, wrongly_changed = 0;
  for (auto _ : state) {
    kept = repaired = judged = wrongly_changed = 0;
    for (const auto& trial : right) {
      const Value answer = word_end(word_request_for(trial.keys, trial.active));
      if (answer.value("action", "") == "keep") ++kept;
    }
    for (const auto& trial : wrong) {
      const Value answer = word_end(word_request_for(trial.keys, trial.active));
      const bool fixed = answer.value("action", "") == "replace" && answer.value("text", "") == trial.word + " ";
      if (fixed) ++repaired;
      if (answer.contains("judged")) ++judged;
      if (!fixed && answer.value("action", "") == "replace") ++wrongly_changed;
    }
  }
  state.counters["words"] = static_cast<double>(right.size());
  state.counters["kept_correct_pct"] = 100.0 * kept / right.size();
  state.counters["repaired_mistyped_pct"] = 100.0 * repaired / wrong.size();
  state.counters["judge_asked_pct"] = 100.0 * judged / wrong.size();
  state.counters["miscorrected_pct"] = 100.0 * wrongly_changed / wrong.size();
}
BENCHMARK_CAPTURE(BM_WordQuality, en, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WordQuality, ru, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WordQuality, uk, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
