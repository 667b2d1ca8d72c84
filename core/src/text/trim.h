#pragma once

#include <cstddef>
#include <string_view>

#include "text/utf8.h"

namespace pelko::text {

// Well-formed UTF-8 without its leading and trailing code points for which `drop` holds.
template <class Drop>
std::string_view trim(std::string_view text, Drop drop) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!drop(next_code_point(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t previous = end;
    if (!drop(previous_code_point(text, previous))) break;
    end = previous;
  }
  return text.substr(begin, end - begin);
}

}  // namespace pelko::text
