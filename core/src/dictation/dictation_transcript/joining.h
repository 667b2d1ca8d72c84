#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelko::dictation_transcript {

// The new text without the words (at most ten) that repeat the end of the previous one, its
// words joined by single spaces.
std::string dedupe_overlap(std::string_view previous, std::string_view next);

// How one recognised piece continues the text before it.
struct SeamResult {
  std::string to_append;        // begins with a space unless nothing or white space comes before
  std::string last_grapheme;    // the previous last character of the next seam
  std::size_t drops_previous = 0;  // characters to remove from the end of the text before appending
};

// The seam after a text whose last character is `previous` (none at the start of the text). None
// when the piece holds nothing to append.
std::optional<SeamResult> piece_seam(const std::optional<std::string>& previous, std::string_view piece);

// The pieces joined seam by seam.
std::string join_pieces(std::span<const std::string> pieces);

}  // namespace pelko::dictation_transcript
