#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::credit_layout {

// One line of a credit: a label with its value, or plain text when it has no label.
struct Line {
  std::optional<std::string> label;
  std::string text;
};

struct CreditLayout {
  std::string title;
  std::vector<Line> lines;
  std::optional<std::string> footnote;
};

// Cuts a credit paragraph into its bold title, one line per sentence, and the closing sentence on
// non-affiliation as a footnote.
CreditLayout lay_out_credit(std::string_view markdown);

}  // namespace pelko::credit_layout
