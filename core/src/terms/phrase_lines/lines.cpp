/*
 * Cuts a phrase into lines, marking the blank ones, and joins lines back together.
 */
#include "terms/phrase_lines/lines.h"

#include "text/pieces.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::phrase_lines {

std::vector<PhraseLine> phrase_lines(std::string_view phrase) {
  std::vector<PhraseLine> lines;
  if (phrase.empty()) return lines;
  for (const auto line : text::split_at(phrase, '\n')) {
    // Blank lines are kept and only marked: "a\n \nb" gives three lines, the middle one not
    // translatable.
    lines.push_back({std::string(line), !text::trim(line, text::is_white_space).empty()});
  }
  return lines;
}

std::string join_phrase_lines(const std::vector<std::string>& lines) { return text::joined(lines, "\n"); }

}  // namespace pelko::phrase_lines
