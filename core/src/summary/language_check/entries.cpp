/*
 * Exposes the language check in two forms: one text's ratio with its verdict, or a scan over many
 * texts that reports those in the wrong language.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/language_check/language_check.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value ratio_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto ratio = language_ratio(text, keys.required<json::Text>("language"));
  return {{"matches", ratio.matches}, {"ratio", ratio.ratio}};
}

Value check_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  const auto texts = keys.required<json::TextList>("texts");
  Value wrong = Value::array();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Indexes into the request's list are answered, not texts, so the caller must keep its order
    // to match them; an empty list means that no text was reported.
    if (in_wrong_language(texts[i], language)) wrong.push_back(i);
  }
  return {{"wrong", wrong}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_language_ratio(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::ratio_answer);
}

char* pelko_summary_language_check(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::check_answer);
}

}
