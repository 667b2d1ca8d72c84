#include <benchmark/benchmark.h>

#include <string>

#include "entry_loop.h"
#include "json/value.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace {

using pelko::json::Value;
using pelko::json::write;

// About 2 KB of mixed Russian and English text in sentences.
std::string text_2k() {
  std::string text;
  while (text.size() < 2048) text += "Я сказал тебе, что деплой в Kubernetes готов. Ты проверил логи? The build is green. ";
  return text;
}

// A phrase of 40 words under the pointer.
std::string phrase_40() {
  std::string phrase;
  for (int i = 0; i < 5; ++i) phrase += "the quick brown fox jumps over lazy dogs ";
  return phrase;
}

void BM_HoverShorten(benchmark::State& state) {
  run_entry(state, pelko_hover_shorten, write(Value{{"text", text_2k()}, {"limit", 5000}}));
}
BENCHMARK(BM_HoverShorten);

void BM_HoverSameText(benchmark::State& state) {
  run_entry(state, pelko_hover_same_text, write(Value{{"copied", text_2k()}, {"selection", text_2k()}}));
}
BENCHMARK(BM_HoverSameText);

void BM_HoverChoosePhrase(benchmark::State& state) {
  run_entry(state, pelko_hover_choose, write(Value{{"sentence", phrase_40()}, {"limit", 5000}}));
}
BENCHMARK(BM_HoverChoosePhrase);

void BM_HoverScriptProfile(benchmark::State& state) {
  run_entry(state, pelko_hover_refiner_script_profile, write(Value{{"text", text_2k()}}));
}
BENCHMARK(BM_HoverScriptProfile);

void BM_HoverLooksProtected(benchmark::State& state) {
  run_entry(state, pelko_hover_refiner_looks_protected, write(Value{{"value", "Kubernetes"}}));
}
BENCHMARK(BM_HoverLooksProtected);

void BM_ReplacementsWithOffsets(benchmark::State& state) {
  const Value entries = Value::array({{{"heard", "кубер"}, {"write", "Kubernetes"}}, {{"heard", "деплой"}, {"write", "deploy"}}});
  run_entry(state, pelko_replacements_apply_with_offsets, write(Value{{"entries", entries}, {"text", text_2k()}}));
}
BENCHMARK(BM_ReplacementsWithOffsets);

void BM_PersonAgreement(benchmark::State& state) {
  run_entry(state, pelko_person_agreement_apply,
            write(Value{{"text", text_2k()}, {"language", "ru"}, {"address", "formal"}, {"gender", "feminine"}}));
}
BENCHMARK(BM_PersonAgreement);

void BM_StyleGroups(benchmark::State& state) {
  run_entry(state, pelko_style_groups, write(Value{{"text", text_2k()}, {"maxOutputTokens", 800}}));
}
BENCHMARK(BM_StyleGroups);

void BM_PhraseLines(benchmark::State& state) {
  run_entry(state, pelko_phrase_lines_blocks, write(Value{{"text", phrase_40()}}));
}
BENCHMARK(BM_PhraseLines);

void BM_WordAlternativesMerge(benchmark::State& state) {
  Value candidates = Value::array();
  for (const char* text : {"кошка", "кот", "кошки", "котик", "киса", "Кошка", "кошечка", "котёнок"}) {
    candidates.push_back({{"text", text}, {"source", "marian"}, {"score", -1.5}});
  }
  run_entry(state, pelko_word_alternatives_merge,
            write(Value{{"word", "cat"}, {"from", "en"}, {"to", "ru"}, {"first", "кошка"}, {"candidates", candidates}}));
}
BENCHMARK(BM_WordAlternativesMerge);

void BM_SubtitleModelUpdate(benchmark::State& state) {
  Value model = {{"autoCleanup", false}, {"languageMode", "both"}, {"maxParagraphs", 200}, {"omittedParagraphs", 0},
                 {"startsNewPhrase", false}, {"state", {{"kind", "hidden"}}}, {"translationTarget", "ru"}, {"version", 60}};
  Value paragraphs = Value::array();
  for (int i = 1; i <= 60; ++i) {
    paragraphs.push_back({{"invalidatedBelow", 0}, {"language", "en"}, {"shownTranslation", i}, {"startVersion", i},
                          {"line", {{"text", phrase_40()}, {"language", "en"}, {"translated", "перевод"}, {"translatedLanguage", "ru"}}}});
  }
  model["paragraphs"] = paragraphs;
  run_entry(state, pelko_subtitle_model_apply,
            write(Value{{"model", model}, {"action", {{"kind", "updateOriginal"}, {"text", phrase_40()}, {"language", "en"}}}}));
}
BENCHMARK(BM_SubtitleModelUpdate);

}  // namespace
