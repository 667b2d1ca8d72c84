#include "hot_terms.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pelko::sherpa {
namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool valid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// ":" followed by a finite number and nothing else.
bool score_word(std::string_view word) {
  if (word.size() < 2 || word[0] != ':') return false;
  const std::string number(word.substr(1));
  char* end = nullptr;
  const float score = std::strtof(number.c_str(), &end);
  return end == number.c_str() + number.size() && std::isfinite(score);
}

}  // namespace

bool usable_hot_terms_line(std::string_view line) {
  if (!valid_utf8(line)) return false;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_blank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    const std::string_view word = line.substr(start, at - start);
    // The engine reads a colon anywhere in a word as the start of a score.
    if (word.find(':') == std::string_view::npos) continue;
    while (at < line.size() && is_blank(line[at])) ++at;
    // A score is the line's last word.
    return score_word(word) && at == line.size();
  }
  return true;
}

bool usable_hot_terms_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    if (!usable_hot_terms_line(line)) return false;
  }
  return !file.bad();
}

}  // namespace pelko::sherpa
