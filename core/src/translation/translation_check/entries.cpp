/*
 * Offers the comparison of two texts and the search for a spoken source as JSON entry points. Both
 * read required members, call the functions of checks.h and wrap the result, so the matching rules
 * stay in one place.
 */
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"
#include "translation/translation_check/checks.h"

namespace pelko::translation_check {
namespace {

using json::Keys;
using json::Value;

Value same_text_answer(const Keys& keys) {
  const auto a = keys.required<json::Text>("a");
  const auto b = keys.required<json::Text>("b");
  // Two texts made of nothing but white space count as the same, as both collapse to an empty
  // text.
  return {{"same", collapse_white_space(a) == collapse_white_space(b)}};
}

Value spoken_source_answer(const Keys& keys) {
  const auto selected = keys.required<json::Text>("selected");
  const double now = keys.required<json::Number>("nowSeconds");
  std::vector<SpokenCandidate> candidates;
  for (const Value& element : keys.required<json::Records>("candidates")) {
    // A candidate that lacks one of its members refuses the whole request instead of being passed
    // over.
    const Keys candidate(element);
    candidates.push_back({candidate.required<json::Text>("spoken"), candidate.required<json::Text>("translated"),
                          candidate.required<json::Number>("startedAtSeconds")});
  }
  return {{"spoken", json::or_null(spoken_source(selected, now, candidates))}};
}

}  // namespace
}  // namespace pelko::translation_check

extern "C" {

char* pelko_translation_check_same_text(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_check::same_text_answer);
}

char* pelko_translation_check_spoken_source(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_check::spoken_source_answer);
}

}
