#pragma once

#include <cstdint>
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

// How the original and the corrected text line up: after every step of the pass, the graphemes
// consumed and written so far. Both lists start with 0.
struct ReplacementPoints {
  std::vector<std::uint64_t> original{0};
  std::vector<std::uint64_t> corrected{0};
};

// One pass of the rules over the text. Text that a rule wrote is never searched again, and a
// rule that replaces a capitalised word at a sentence start capitalises its write text unless
// that text has capitals of its own. The points are recorded when asked for.
std::string apply_replacement_rules(const std::vector<ReplacementRule>& rules, std::string_view text,
                                    ReplacementPoints* points = nullptr);

}  // namespace pelko::replacements
