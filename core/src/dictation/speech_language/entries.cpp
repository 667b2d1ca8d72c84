/*
 * Answers a JSON request holding a text with its segments by language and one language for the
 * whole text, through a C entry point.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/speech_language/segments.h"

namespace pelko::speech_language {
namespace {

json::Value speech_segments_answer(const json::Keys& keys) {
  const std::string text = keys.required<json::Text>("text");
  json::Value segments = json::Value::array();
  for (const auto& segment : speech_segments(text)) {
    segments.push_back({{"text", segment.text}, {"language", name_of(segment.language)}});
  }
  // The overall language is judged on the full text, so "123" answers "english" beside an empty
  // list.
  return {{"language", name_of(text_language(text))}, {"segments", std::move(segments)}};
}

}  // namespace
}  // namespace pelko::speech_language

extern "C" char* pelko_speech_segments(const char* request) {
  return pelko::json::answer_keys(request, pelko::speech_language::speech_segments_answer);
}
