#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/keys.h"
#include "terms/replacements/matching.h"

namespace pelko::replacements {

// Where the recogniser wrote `heard` (any letter case, as a whole word), write `write`.
struct ReplacementRule {
  HeardForm heard;
  std::string write;
};

struct ReplacementRequest {
  std::vector<ReplacementRule> rules;
  std::string text;
};

// "entries" (each an object with the texts "heard" and "write"; an empty "heard" is dropped),
// then "text". Refuses anything else.
ReplacementRequest read_replacement_request(const json::Keys& keys);

// One pass of the rules over the text. Text that a rule wrote is never searched again, and a
// rule that replaces a capitalised word at a sentence start capitalises its write text unless
// that text has capitals of its own.
std::string apply_replacement_rules(const std::vector<ReplacementRule>& rules, std::string_view text);

}  // namespace pelko::replacements
