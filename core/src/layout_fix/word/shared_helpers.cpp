/*
 * Small stateless helpers for ordering layouts, collecting candidate words, stepping back one
 * character in UTF-8 text and testing whether two characters lie on neighbouring keys.
 */
#include "layout_fix/word/shared_helpers.h"

#include <algorithm>
#include <utility>

#include "layout_fix/word_shape/word_shape.h"
#include "text/utf8.h"

namespace pelko::layout_fix {

bool sentence_option_sort_less(const std::vector<DecodedLayout>& layouts, std::string_view active,
                               const std::optional<std::string>& preferred, std::size_t i, std::size_t j) {
  const auto key = [&](std::size_t p) {
    const std::string& id = layouts[p].id;
    // False sorts before true, so a match counts as smaller. The active layout has false in first
    // place and so comes first even when another layout is the preferred one.
    return std::pair(id != active, !preferred || id != *preferred);
  };
  return key(i) < key(j);
}

void push_distinct_char_vec(std::u32string_view word, std::vector<std::u32string>& candidates,
                            std::u32string candidate) {
  if (candidate == word || std::find(candidates.begin(), candidates.end(), candidate) != candidates.end()) return;
  candidates.push_back(std::move(candidate));
}

std::optional<char32_t> last_char_before(std::string_view text, std::size_t end) {
  end = std::min(end, text.size());
  if (end == 0) return std::nullopt;
  return text::previous_code_point(text, end);
}

bool chars_on_neighbour_keys(const CharPositions& positions, char32_t a, char32_t b) {
  const auto first = positions.find(a);
  const auto second = positions.find(b);
  if (first == positions.end() || second == positions.end()) return false;
  // A character may be listed and still carry no_position; it has no place to compare, so the pair
  // counts as not adjacent.
  if (first->second == no_position || second->second == no_position) return false;
  return keys_are_neighbours(first->second, second->second);
}

}  // namespace pelko::layout_fix
