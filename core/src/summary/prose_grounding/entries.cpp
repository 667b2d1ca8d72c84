/*
 * Checks generated prose against the facts it cites: it lists numbers and names that the facts do
 * not contain, and tells whether the text is in the expected language. Both sides are cut into
 * words and trimmed the same way, so surrounding punctuation does not affect the comparison.
 */
#include <string>
#include <unordered_set>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/language_check/language_check.h"
#include "summary/prose_grounding/word_rules.h"
#include "text/pieces.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// The numbers and names of a generated text that none of its cited facts contains, each once.
Value invented_tokens(std::string_view text, const std::vector<std::string>& cited_fact_texts) {
  // Holds views into the cited texts, which must stay alive and unchanged during the check.
  // Matching is exact and by whole token: "12:30" does not ground "12".
  std::unordered_set<std::string_view> grounded;
  for (const auto& fact : cited_fact_texts) {
    for (const auto word : text::white_space_words(fact)) {
      const auto token = trim_non_alphanumeric(word);
      if (!token.empty()) grounded.insert(token);
    }
  }
  Value invented = Value::array();
  std::unordered_set<std::string_view> listed;
  std::optional<std::string_view> previous;
  for (const auto word : text::white_space_words(text)) {
    const auto token = trim_non_alphanumeric(word);
    const bool checked = !token.empty() && (is_number_token(token) || is_name_like(token, previous));
    // The insert comes last, so only an ungrounded token is recorded, and its result drops
    // repeats.
    if (checked && !grounded.contains(token) && listed.insert(token).second) invented.push_back(token);
    // The untrimmed word is kept, because is_name_like needs its closing punctuation.
    previous = word;
  }
  return invented;
}

Value grounding_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto cited = keys.required<json::TextList>("citedFactTexts");
  const auto language = keys.required<json::Text>("language");
  return {{"invented", invented_tokens(text, cited)}, {"languageMatches", language_ratio(text, language).matches}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_prose_grounding(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::grounding_answer);
}

}
