#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::sentence {

enum class Unit { sentence, word };

// How a caret offset counts: extended grapheme clusters or UTF-16 code units.
enum class OffsetUnit { graphemes, utf16 };

// The sentence or word at a caret, trimmed of white space. A caret past the end stands on the last
// grapheme; a caret between words takes the word before it. None when there is nothing there.
std::optional<std::string> segment_at(std::string_view text, std::uint64_t offset, Unit unit, OffsetUnit offset_in);

}  // namespace pelko::sentence
