/*
 * Offers the mark cleaning as a C function on a JSON request: "text" is required, a missing
 * "before" counts as empty, and the answer carries the cleaned "text".
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/unknown_token/clean.h"

namespace pelko::unknown_token {
namespace {

using json::Keys;
using json::Value;

Value clean_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto before = keys.optional<json::Text>("before", "");
  return {{"text", clean_unknown_tokens(text, before)}};
}

}  // namespace
}  // namespace pelko::unknown_token

extern "C" {

char* pelko_unknown_token_clean(const char* request) {
  return pelko::json::answer_keys(request, pelko::unknown_token::clean_answer);
}

}
