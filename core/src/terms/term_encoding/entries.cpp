/*
 * Answers a C request to spell terms in a token vocabulary: "tokens" and "terms" are read as
 * lenient text lists, encode_hotwords does the work, and its two lists are moved into the answer.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/term_encoding/hotwords.h"

namespace pelko::term_encoding {
namespace {

using json::Keys;
using json::Value;

Value hotwords_answer(const Keys& keys) {
  const auto tokens = keys.required<json::LenientTextList>("tokens");
  const auto terms = keys.required<json::LenientTextList>("terms");
  auto encoded = encode_hotwords(tokens, terms);
  return {{"lines", std::move(encoded.lines)}, {"skipped", std::move(encoded.skipped)}};
}

}  // namespace
}  // namespace pelko::term_encoding

extern "C" char* pelko_term_hotwords_encode(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_encoding::hotwords_answer);
}
