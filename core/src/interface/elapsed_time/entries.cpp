/*
 * Turns a number of seconds into text in a chosen shape, and lists the shape names, as JSON
 * answers around format_elapsed_seconds.
 */
#include "interface/elapsed_time/format.h"
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::elapsed_time {
namespace {

using json::Keys;
using json::Value;

Value elapsed_text_answer(const Keys& keys) {
  const auto seconds = keys.required<json::Signed>("seconds");
  auto text = format_elapsed_seconds(seconds, keys.optional<json::Text>("shape", "padded"));
  // The formatter reports failure by returning no text, and that becomes a refusal of the request
  // rather than an answer with an empty text.
  if (!text) throw json::Refused{};
  return {{"text", std::move(*text)}};
}

Value elapsed_shapes_answer() { return {{"shapes", languages::texts_to_json_array(shapes)}}; }

}  // namespace
}  // namespace pelko::elapsed_time

extern "C" {

char* pelko_elapsed_text(const char* request) {
  return pelko::json::answer_keys(request, pelko::elapsed_time::elapsed_text_answer);
}

char* pelko_elapsed_shapes(const char*) {
  return pelko::json::answer_constant(pelko::elapsed_time::elapsed_shapes_answer);
}

}
