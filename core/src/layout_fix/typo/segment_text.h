#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// What the key that ended a word typed, with the space after it.
struct BoundaryText {
  std::string text;
  bool ends_sentence = false;
  bool line_break = false;
};

// None when the boundary is no "tab", "enter" or key code, or its key types nothing in the layout.
std::optional<BoundaryText> boundary_text(std::string_view boundary, bool space_after, const DecodedLayout& layout);

struct SegmentText {
  std::string word;
  BoundaryText boundary;
};

struct SegmentFailed {};
struct SegmentWithoutText {};

// A malformed key text or boundary fails; a key the layout cannot type leaves the segment without
// text unless the host gave its text.
using SegmentOutcome = std::variant<SegmentText, SegmentWithoutText, SegmentFailed>;
SegmentOutcome segment_text(const SegmentWord& segment, const DecodedLayout& layout);

// The nearest `count` segments (nearest first in `history`) back to a sentence end or line break,
// in reading order, each with its boundary text.
std::string before_context_text(const std::vector<SegmentWord>& history, std::size_t count,
                                const DecodedLayout& layout);

std::vector<std::uint16_t> key_numbers(const std::vector<KeyCode>& keys);

}  // namespace pelko::layout_fix
