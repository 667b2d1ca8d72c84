/*
 * Picks keywords from transcript lines by counting trimmed tokens and noting those that look like
 * a number or a name. The answer lists qualifying tokens in order of first appearance, up to a
 * fixed limit.
 */
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/prose_grounding/word_rules.h"
#include "text/pieces.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

constexpr std::uint64_t default_minimum_occurrences = 2;
constexpr std::size_t most_keywords = 40;

// The tokens that recur often enough and stand at least once as a number or a name.
Value transcript_keywords(const std::vector<std::string>& lines, std::uint64_t minimum_occurrences) {
  // These containers hold views, not copies, so the text behind the tokens must outlive them.
  std::unordered_map<std::string_view, std::uint64_t> counts;
  std::unordered_set<std::string_view> marked;
  std::vector<std::string_view> order;
  for (const auto& line : lines) {
    std::optional<std::string_view> previous;
    for (const auto word : text::white_space_words(line)) {
      const auto token = trim_non_alphanumeric(word);
      if (!token.empty()) {
        if (counts[token]++ == 0) order.push_back(token);
        // One such occurrence marks the token for good, and its unmarked occurrences still add to
        // the count.
        if (is_number_token(token) || is_name_like(token, previous)) marked.insert(token);
      }
      // The untrimmed word is kept, even when its token was empty, so the name check sees what
      // really preceded.
      previous = word;
    }
  }
  Value keywords = Value::array();
  for (const auto token : order) {
    // The limit cuts by first appearance, not by count: a frequent token that first appears late
    // can be left out.
    if (keywords.size() == most_keywords) break;
    if (counts[token] >= minimum_occurrences && marked.contains(token)) keywords.push_back(token);
  }
  return keywords;
}

Value keywords_answer(const Keys& keys) {
  const auto lines = keys.required<json::TextList>("lines");
  const auto minimum = keys.optional_null_refused<json::Unsigned>("minimumOccurrences", default_minimum_occurrences);
  return {{"keywords", transcript_keywords(lines, minimum)}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_keywords(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::keywords_answer);
}

}
