#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::phrase_lines {

struct PhraseLine {
  std::string text;   // without its line feed; a carriage return stays
  bool translatable;  // holds something besides white space
};

// The phrase cut at every line feed; nothing for an empty phrase.
std::vector<PhraseLine> phrase_lines(std::string_view phrase);

// The lines with one line feed between neighbours.
std::string join_phrase_lines(const std::vector<std::string>& lines);

}  // namespace pelko::phrase_lines
