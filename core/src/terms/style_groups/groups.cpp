/*
 * Cuts a text into sentence pieces, gathers them into groups under a token budget, and later puts
 * processed texts back into the white space of their groups. The pieces are adjacent slices that
 * cover the whole input, so the groups appended in order give the text again. Joining relies on
 * that, as it adds no separator.
 */
#include "terms/style_groups/groups.h"

#include "terms/style_groups/token_estimate.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::style_groups {
namespace {

std::vector<std::string_view> sentence_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t c = text::next_code_point(text, offset);
    bool ends = c == U'\n' || c == U'!' || c == U'?' || c == U'…';
    if (c == U'.') {
      std::size_t next = offset;
      // A full stop ends a sentence only before white space or at the end of the text: "3.14"
      // stays whole, while "Done. Next" is cut into "Done. " and "Next". The look-ahead moves a
      // copy of the offset, so the character after the stop is not consumed.
      ends = offset == text.size() || text::is_white_space(text::next_code_point(text, next));
    }
    if (!ends) continue;
    while (offset < text.size()) {
      std::size_t next = offset;
      if (!text::is_white_space(text::next_code_point(text, next))) break;
      offset = next;
    }
    pieces.push_back(text.substr(start, offset - start));
    start = offset;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

std::vector<std::string> style_groups(std::string_view text, std::uint64_t max_output_tokens) {
  // The fraction is dropped: 2048 gives a budget of 1228. Pieces estimated at 500, 600 and 300
  // then make two groups, since 1100 fits and 1400 does not.
  const auto budget = static_cast<std::uint64_t>(static_cast<double>(max_output_tokens) * 0.6);
  std::vector<std::string> groups;
  std::uint64_t open_estimate = 0;
  for (const auto piece : sentence_pieces(text)) {
    const std::uint64_t estimate = count_tokens_via_export(piece);
    if (!groups.empty() && open_estimate + estimate <= budget) {
      groups.back() += piece;
      open_estimate += estimate;
    } else {
      groups.emplace_back(piece);
      open_estimate = estimate;
    }
  }
  return groups;
}

std::string join_style_groups(const std::vector<std::string>& parts, const std::vector<std::optional<std::string>>& styled) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const std::string_view core = text::trim(part, text::is_white_space);
    // White space alone has no core to replace, so such a part is kept even when a processed text
    // came for it.
    if (!styled[i] || core.empty()) {
      joined += part;
      continue;
    }
    // core is a view into part, so the distance between their starts is the length of the leading
    // white space. The part " Hi. " with "Hello.\n" gives " Hello. ".
    const std::size_t leading = static_cast<std::size_t>(core.data() - part.data());
    joined += part.substr(0, leading);
    joined += text::trim(std::string_view(*styled[i]), text::is_white_space);
    joined += part.substr(leading + core.size());
  }
  return joined;
}

}  // namespace pelko::style_groups
