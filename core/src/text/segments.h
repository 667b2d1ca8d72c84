#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pelko::text {

// Unicode text segmentation (UAX #29) in the root locale.
enum class Segmentation { grapheme, word, sentence };

// The byte offsets of every boundary of well-formed UTF-8, from 0 to the text's size inclusive
// (just {0} for the empty text).
std::vector<std::size_t> boundaries(std::string_view text, Segmentation segmentation);

// A segment as its start and end byte offsets.
struct Span {
  std::size_t start;
  std::size_t end;
};

// The sentence that holds the byte at `position` (below the text's size).
Span sentence_around(std::string_view text, std::size_t position);

// The word segment that holds the byte at `position` (below the text's size) when `is_word`
// accepts its text, else the nearest segment before it that `is_word` accepts; none when there
// is none.
std::optional<Span> word_at_or_before(std::string_view text, std::size_t position,
                                      const std::function<bool(std::string_view)>& is_word);

// The number of extended grapheme clusters.
std::size_t grapheme_count(std::string_view text);

// The byte offset at which grapheme number `index` (from 0) begins, or the last grapheme when the
// text has no more; 0 for the empty text.
std::size_t grapheme_start(std::string_view text, std::size_t index);

// The first `count` graphemes at most: the byte offset where they end and how many there are.
struct GraphemePrefix {
  std::size_t end;
  std::size_t graphemes;
};
GraphemePrefix grapheme_prefix(std::string_view text, std::size_t count);

}  // namespace pelko::text
