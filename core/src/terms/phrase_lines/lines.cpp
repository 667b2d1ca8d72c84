#include "terms/phrase_lines/lines.h"

#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::phrase_lines {

std::vector<PhraseLine> phrase_lines(std::string_view phrase) {
  std::vector<PhraseLine> lines;
  if (phrase.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = phrase.find('\n', start);
    const std::string_view line = phrase.substr(start, end == std::string_view::npos ? phrase.npos : end - start);
    lines.push_back({std::string(line), !text::trim(line, text::is_white_space).empty()});
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string join_phrase_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace pelko::phrase_lines
