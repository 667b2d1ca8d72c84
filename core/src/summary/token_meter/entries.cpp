/*
 * Answers a token-count request by choosing between the word count and the character estimate,
 * then returns the number under "tokens".
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/token_meter/token_meter.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value token_count_answer(const Keys& keys) {
  const std::string text = keys.required<json::Text>("text");
  // Only the exact text "words" selects the word count, which ignores both ratios. Other meter
  // texts fall through to the character estimate.
  if (keys.lenient<json::Text>("meter", "") == "words") return {{"tokens", word_tokens(text)}};
  return {{"tokens", character_tokens(text,
                                      keys.lenient<json::Number>("asciiCharactersPerToken",
                                                                 default_ascii_characters_per_token),
                                      keys.lenient<json::Number>("otherCharactersPerToken",
                                                                 default_other_characters_per_token))}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_token_count(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::token_count_answer);
}
