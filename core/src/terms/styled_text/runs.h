#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::styled_text {

// One piece of copied rich text in document order.
struct StyledRun {
  std::string text;
  double font_size;
  bool is_bold;
  bool is_italic;
  bool is_monospaced;
};

// A paragraph at least this many times the body size is a heading.
inline constexpr double heading_ratio = 1.2;

// A character of the number categories Nd, Nl and No (ASCII digits included).
bool is_numeric_character(char32_t c);

// "- ", or one or more numeric characters followed by ". ": a line of a list.
bool is_list_line(std::string_view line);

// One run object: a text "text" and a number "fontSize" are required; a flag of another kind is
// false. Refuses anything else, an empty object included.
StyledRun next_styled_run(const json::Value& value);

// The array under "runs", every element a run; refuses anything else.
std::vector<StyledRun> decode_styled_blocks(const json::Value* runs);

// The size that carries the most grapheme clusters, the larger of two equal ones; 0 without runs.
double body_font_size_of_runs(std::span<const StyledRun> runs);

// The texts with one line feed between two list lines and a blank line between any others.
std::string join_styled_blocks(std::span<const std::string> blocks);

// Without the white space at both ends, line feeds and carriage returns excepted.
std::string_view trim_spaces_keep_line_breaks(std::string_view text);

}  // namespace pelko::styled_text
