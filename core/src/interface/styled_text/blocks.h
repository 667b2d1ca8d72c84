#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::styled_text {

// A piece of copied text with one look.
struct StyledRun {
  std::string text;
  double font_size = 0;
  bool is_bold = false;
  bool is_italic = false;
  bool is_monospaced = false;
};

// Reads one run: an object with a text "text" and a number "fontSize"; a style flag is set only
// when it is the value true. Refuses anything else.
StyledRun next_styled_run(const json::Value& value);

// Reads an array of runs in order; one bad run refuses the whole list.
std::vector<StyledRun> decode_styled_blocks(const json::Value& value);

// The size most of the text is set in, counted in user-perceived characters; of two sizes with as
// many characters the larger wins. 0 for no runs.
double styled_body_size(std::span<const StyledRun> runs);

// Whether a text begins like a list item: "- ", or numeric characters, a full stop and a space.
bool is_styled_list_item(std::string_view text);

// The texts one after another: a line feed between two list items, a blank line between any
// other two. Nothing is trimmed or skipped.
std::string join_styled_blocks(std::span<const std::string> texts);

}  // namespace pelko::styled_text
