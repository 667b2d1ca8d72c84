#include "translation/markdown_translation/blocks.h"

#include <unicode/uchar.h>

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::markdown_translation {
namespace {

constexpr std::string_view markers[] = {"###### ", "##### ", "#### ", "### ", "## ", "# ", "- ", "* ", "+ "};

bool is_numeric(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The length of a list number with its full stop and space at the start of the line: one to three
// numeric characters before the line's first full stop; 0 when there is none.
std::size_t number_prefix_length(std::string_view line) {
  const std::size_t stop = line.find('.');
  if (stop == std::string_view::npos || line.substr(stop + 1, 1) != " ") return 0;
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < stop; ++count) {
    if (!is_numeric(text::next_code_point(line, offset))) return 0;
  }
  return count >= 1 && count <= 3 ? stop + 2 : 0;
}

std::size_t prefix_length(std::string_view line) {
  for (const std::string_view marker : markers) {
    if (line.starts_with(marker)) return marker.size();
  }
  return number_prefix_length(line);
}

}  // namespace

std::vector<Block> markdown_blocks(std::string_view markdown) {
  std::vector<Block> blocks;
  const auto spaces = [](char32_t c) { return text::is_white_space(c) && c != '\n' && c != '\r'; };
  for (std::size_t start = 0; start <= markdown.size();) {
    std::size_t end = markdown.find('\n', start);
    if (end == std::string_view::npos) end = markdown.size();
    const std::string_view line = text::trim(markdown.substr(start, end - start), spaces);
    if (!line.empty()) {
      const std::size_t prefix = prefix_length(line);
      blocks.push_back({std::string(line.substr(0, prefix)), std::string(line.substr(prefix))});
    }
    start = end + 1;
  }
  return blocks;
}

}  // namespace pelko::markdown_translation
