/*
 * Exposes line formatting, chunking and windowing as C entry points over JSON. The answer
 * functions read the request, turn its lines into TranscriptLine values and return the groups as
 * arrays of zero-based positions in the request's own "lines".
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/transcript_chunks/chunks.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value transcript_line_answer(const Keys& keys) {
  const auto index = keys.required<json::Unsigned>("index");
  const auto channel = keys.required<json::Text>("channel");
  const auto text = keys.required<json::Text>("text");
  // The speaker is optional: without a valid number, the channel becomes the tag.
  return {{"line", numbered_line(index, line_tag(channel, speaker_number(keys.find("speaker"))), text)}};
}

const Value& required_lines(const Keys& keys) {
  const auto* lines = keys.find("lines");
  if (lines == nullptr) throw json::Refused{};
  return *lines;
}

Value chunks_answer(const Keys& keys) {
  const auto* strategy = chunk_strategy_named(keys.required<json::Text>("strategyId"));
  // Chunking needs the strategy's budgets, so an unknown id is refused before the lines are read.
  if (strategy == nullptr) throw json::Refused{};
  const auto lines = read_transcript_lines(required_lines(keys));
  Value chunks = Value::array();
  // An empty "lines" array gives an empty "chunks" array, not a refusal.
  for (const auto& chunk : split_lines_into_chunks(lines, *strategy)) chunks.push_back(chunk);
  return {{"chunks", chunks}};
}

Value windows_answer(const Keys& keys) {
  const auto lines = read_transcript_lines(required_lines(keys));
  const auto target = keys.lenient<json::Unsigned>("targetTokens", default_window_target_tokens);
  // A target of zero would close a window after each line, since any sum reaches it.
  if (target == 0) throw json::Refused{};
  Value windows = Value::array();
  for (const auto& window : split_lines_into_windows(lines, target)) {
    windows.push_back({{"after", window.after}, {"before", window.before}, {"core", window.core}});
  }
  return {{"windows", windows}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_transcript_line(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::transcript_line_answer);
}

char* pelko_summary_chunks(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::chunks_answer);
}

char* pelko_summary_windows(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::windows_answer);
}

}
