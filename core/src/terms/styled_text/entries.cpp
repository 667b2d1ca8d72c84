/*
 * Answers JSON requests about styled text: its Markdown form, its body font size, the joining of
 * lines into one text, and the fixed constants. The first two decode the same "runs" key with
 * decode_styled_blocks, so one request body serves both.
 */
#include "dictation/foreign_signatures/signatures.h"
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/styled_text/markdown.h"
#include "terms/styled_text/runs.h"
#include "translation/languages/language_codes.h"

namespace pelko::styled_text {
namespace {

using json::Keys;
using json::Value;

Value markdown_answer(const Keys& keys) {
  return {{"text", styled_runs_to_markdown(decode_styled_blocks(keys.find("runs")))}};
}

Value body_size_answer(const Keys& keys) {
  // The size is taken over the runs as decoded, whereas the Markdown path first drops runs with
  // empty text.
  return {{"fontSize", body_font_size_of_runs(decode_styled_blocks(keys.find("runs")))}};
}

Value join_answer(const Keys& keys) { return {{"text", join_styled_blocks(keys.required<json::TextList>("lines"))}}; }

Value constants_answer() {
  // heading_ratio is the same constant that render_paragraph compares with, so a caller that reads
  // it here applies the same threshold.
  return {{"foreignSignatures", languages::texts_to_json_array(foreign_signatures::foreign_signatures)},
          {"headingRatio", heading_ratio}};
}

}  // namespace
}  // namespace pelko::styled_text

extern "C" {

char* pelko_styled_text_markdown(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_text::markdown_answer);
}

char* pelko_styled_text_body_size(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_text::body_size_answer);
}

char* pelko_styled_text_join(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_text::join_answer);
}

char* pelko_styled_text_constants(const char*) {
  return pelko::json::answer_constant(pelko::styled_text::constants_answer);
}

}
