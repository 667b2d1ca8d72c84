/*
 * Finds the sentence or word at a caret in two steps: the offset, in either counting unit, becomes
 * a byte position, and the segment around that position is cut out and trimmed.
 */
#include "dictation/sentence/segment_at.h"

#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::sentence {
namespace {

// The byte position of a caret counted in UTF-16 code units; an offset inside a surrogate pair
// moves on to the next character.
std::size_t caret_of_utf16(std::string_view text, std::uint64_t offset) {
  std::uint64_t units = 0;
  for (std::size_t position = 0; position < text.size();) {
    // In "a😀b" offset 2 falls inside the pair: the count goes from 1 to 3, and the position of "b"
    // is returned.
    if (units >= offset) return position;
    units += text::next_code_point(text, position) > 0xFFFF ? 2 : 1;
  }
  // An offset at or past the end lands on the start of the last grapheme.
  return text::grapheme_start(text, text.size());
}

// Tells real words from segments of only punctuation or white space when a word is looked up.
bool has_alphanumeric(std::string_view piece) {
  for (std::size_t position = 0; position < piece.size();) {
    if (text::is_alphanumeric(text::next_code_point(piece, position))) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> segment_at(std::string_view text, std::uint64_t offset, Unit unit, OffsetUnit offset_in) {
  if (text.empty()) return std::nullopt;
  const std::size_t caret = offset_in == OffsetUnit::graphemes
                                ? text::grapheme_start(text, offset > text.size() ? text.size() : offset)
                                : caret_of_utf16(text, offset);
  const auto segment = unit == Unit::sentence ? text::sentence_around(text, caret)
                                               : text::word_at_or_before(text, caret, has_alphanumeric);
  if (!segment) return std::nullopt;
  const std::string_view found = text::trim(text.substr(segment->start, segment->end - segment->start), text::is_white_space);
  // A segment of white space alone counts as nothing found.
  if (found.empty()) return std::nullopt;
  return std::string(found);
}

}  // namespace pelko::sentence
