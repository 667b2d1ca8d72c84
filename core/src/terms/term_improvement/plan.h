#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::term_improvement {

// A replacement entry of the plan: the heard form as the term lists it, and the term's text.
struct TermFix {
  std::string heard;
  std::string write;
};

// The term fixes a text calls for: "certain" ones (unconditional heard forms) and "questions"
// for the term judge, each heard form once, in the order of its first match in the text.
struct TermFixPlan {
  std::vector<TermFix> certain;
  std::vector<TermFix> questions;
};

// Of each term reads "text", "heard" and "unconditional" (only as a list of texts here) and
// refuses a malformed term even when the text is empty.
TermFixPlan plan_term_fixes(std::span<const json::Value> terms, std::string_view text);

}  // namespace pelko::term_improvement
