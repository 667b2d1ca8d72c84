/*
 * Rebuilds the text of typed words from their keys, boundaries and a layout. A segment becomes its
 * word plus the text of its boundary, and the context before a word is made by joining such
 * segments until a sentence or line ends.
 */
#include "layout_fix/typo/segment_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace pelko::layout_fix {

std::optional<BoundaryText> boundary_text(std::string_view boundary, bool space_after, const DecodedLayout& layout) {
  const auto key = parse_boundary_key(boundary);
  if (!key) return std::nullopt;
  const auto c = key_to_char(layout, *key);
  if (!c) return std::nullopt;
  BoundaryText text;
  text::append_utf8(text.text, *c);
  text.line_break = key->kind != BoundaryKey::Kind::key;
  if (space_after) {
    // Punctuation ends a sentence only with a space after it, so the full stop in "3.5" does not.
    text.text += ' ';
    text.ends_sentence = *c == U'.' || *c == U'!' || *c == U'?' || *c == U'\u2026';
  }
  return text;
}

SegmentOutcome segment_text(const SegmentWord& segment, const DecodedLayout& layout) {
  std::vector<KeyCode> keys;
  keys.reserve(segment.keys.size());
  for (const auto& text : segment.keys) {
    const auto key = parse_key_code(text);
    // Keys are parsed even when the segment brings its own text, so one unreadable key fails the
    // segment either way.
    if (!key) return SegmentFailed{};
    keys.push_back(*key);
  }
  std::string word;
  if (segment.text) {
    word = *segment.text;
  } else {
    const auto chars = layout_chars_of_keys(layout, keys);
    // Readable keys that give no characters on this layout are a separate outcome from failure,
    // and it is returned before the boundary is looked at.
    if (!chars) return SegmentWithoutText{};
    for (const char32_t c : *chars) text::append_utf8(word, c);
  }
  auto boundary = boundary_text(segment.boundary, segment.space_after, layout);
  if (!boundary) return SegmentFailed{};
  return SegmentText{std::move(word), std::move(*boundary)};
}

std::string before_context_text(const std::vector<SegmentWord>& history, std::size_t count,
                                const DecodedLayout& layout) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < history.size() && i < count; ++i) {
    const auto outcome = segment_text(history[i], layout);
    const auto* segment = std::get_if<SegmentText>(&outcome);
    // History runs from the newest word back, and the segment that ends a sentence or line is
    // itself left out. With "cat ", "big " and "End. " in that order, the pieces are "cat " and
    // "big ", joined in reverse as "big cat ".
    if (segment == nullptr || segment->boundary.ends_sentence || segment->boundary.line_break) break;
    pieces.push_back(segment->word + segment->boundary.text);
  }
  std::string text;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) text += *piece;
  return text;
}

std::vector<std::uint16_t> key_numbers(const std::vector<KeyCode>& keys) {
  std::vector<std::uint16_t> numbers(keys.size());
  std::transform(keys.begin(), keys.end(), numbers.begin(), [](const KeyCode& key) { return key.number; });
  return numbers;
}

}  // namespace pelko::layout_fix
