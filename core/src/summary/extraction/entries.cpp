/*
 * Connects the exported extraction calls to the prompt builders and answer parsers. Each call goes
 * through answer_keys to a handler that reads the request keys, picks the list or object form by
 * "scheme", and refuses when a needed part is unusable. Both requests for one chunk must carry the
 * same scheme and the same lines in the same order, because the model cites lines by position.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/extraction/parse.h"
#include "summary/extraction/prompt.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// Any scheme other than "windows" selects the object form.
bool list_form(const Keys& keys) { return keys.lenient<json::Text>("scheme", "") == "windows"; }

const Value& required_array(const Keys& keys, std::string_view key) {
  const auto* value = keys.find(key);
  if (value == nullptr || !value->is_array()) throw json::Refused{};
  return *value;
}

// Context lines: absent reads as none, anything but an array of lines refuses.
std::vector<TranscriptLine> context(const Keys& keys, std::string_view key) {
  const auto* lines = keys.find(key);
  if (lines == nullptr) return {};
  return read_transcript_lines(*lines);
}

Value extraction_prompt_answer(const Keys& keys) {
  ExtractionRequest request{keys.required<json::Text>("outputLanguage"), keys.required<json::Text>("detail"),
                            read_transcript_lines(required_array(keys, "lines")),
                            speakers_block(keys.find("speakerNames"))};
  // Only the chosen branch reads its keys: the context lines matter to the list form alone, and
  // "preset" is required by the object form alone.
  const ModelPrompt prompt =
      list_form(keys) ? list_extraction_prompt(request, context(keys, "contextBefore"), context(keys, "contextAfter"))
                      : object_extraction_prompt(request, keys.required<json::Text>("preset"));
  return {{"instructions", prompt.instructions}, {"userMessage", prompt.user_message}};
}

Value extraction_parse_answer(const Keys& keys) {
  const auto answer = keys.required<json::Text>("answer");
  const Value& lines = required_array(keys, "lines");
  auto facts = list_form(keys) ? parse_list_answer(answer, lines)
                               : parse_object_answer(answer, lines, keys.find("speakerNames"));
  // None means an unreadable answer; an answer with no facts arrives here as an empty list and is
  // returned.
  if (!facts) throw json::Refused{};
  return std::move(*facts);
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_extraction_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::extraction_prompt_answer);
}

char* pelko_summary_extraction_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::extraction_parse_answer);
}

}
