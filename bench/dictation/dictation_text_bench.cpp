#include <benchmark/benchmark.h>

#include <string>

#include "json/value.h"
#include "json/writer.h"
#include "entry_loop.h"
#include "pelko_core.h"

namespace {

// About 2 KB of dictated Russian text with spoken commands scattered through it.
std::string dictated_text() {
  std::string text;
  while (text.size() < 2048) {
    text += "Сегодня мы обсудили план запятая сроки и бюджет точка Потом новая строка "
            "договорились о встрече тире во вторник вопросительный знак ";
  }
  return text;
}

// About 2 KB of finished text, as read from a focused field.
std::string field_text() {
  std::string text;
  while (text.size() < 2048) text += "Сегодня мы обсудили план, сроки и бюджет. Встреча во вторник? ";
  return text;
}

void BM_VoicePunctuationApply(benchmark::State& state) {
  run_entry(state, pelko_voice_punctuation_apply, pelko::json::write(pelko::json::Value{{"text", dictated_text()}}));
}
BENCHMARK(BM_VoicePunctuationApply);

void BM_VoicePunctuationApplyWithoutCommands(benchmark::State& state) {
  run_entry(state, pelko_voice_punctuation_apply, pelko::json::write(pelko::json::Value{{"text", field_text()}}));
}
BENCHMARK(BM_VoicePunctuationApplyWithoutCommands);

// The caret in the middle of the text, or past its end.
void BM_SentenceAt(benchmark::State& state, const char* unit, const char* offset_in, int offset) {
  const std::string text = field_text();
  const pelko::json::Value request = {{"text", text}, {"offset", offset}, {"unit", unit}, {"offsetIn", offset_in}};
  run_entry(state, pelko_sentence_at, pelko::json::write(request));
}
BENCHMARK_CAPTURE(BM_SentenceAt, sentence_graphemes, "sentence", "graphemes", 600);
BENCHMARK_CAPTURE(BM_SentenceAt, sentence_utf16, "sentence", "utf16", 600);
BENCHMARK_CAPTURE(BM_SentenceAt, word_graphemes, "word", "graphemes", 600);
BENCHMARK_CAPTURE(BM_SentenceAt, sentence_graphemes_end, "sentence", "graphemes", 5000);
BENCHMARK_CAPTURE(BM_SentenceAt, word_utf16_end, "word", "utf16", 5000);

}  // namespace
