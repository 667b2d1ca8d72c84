#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::text {

// The pieces between separators, empty ones included: one piece for a text without any.
inline std::vector<std::string_view> split_at(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != text.npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The runs of well-formed UTF-8 between Unicode white space; no empty ones.
inline std::vector<std::string_view> white_space_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t at = offset;
    if (is_white_space(next_code_point(text, offset))) {
      if (start != std::string_view::npos) words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

// The texts with the separator between neighbours.
template <class Texts>
std::string joined(const Texts& texts, std::string_view separator) {
  std::string text;
  bool first = true;
  for (const auto& piece : texts) {
    if (!first) text += separator;
    text += piece;
    first = false;
  }
  return text;
}

}  // namespace pelko::text
