#include "terms/unknown_token/clean.h"

#include <optional>

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::unknown_token {
namespace {

bool is_cyrillic_letter(char32_t c) {
  if (c >= U'\u0410' && c <= U'\u044F') return true;
  switch (c) {
    case U'Ё': case U'ё': case U'Є': case U'є': case U'І':
    case U'і': case U'Ї': case U'ї': case U'Ґ': case U'ґ':
      return true;
    default:
      return false;
  }
}

// Letters after which a lost vowel is rarely an "е": the mark there is noise.
bool is_hard_ending_letter(char32_t c) {
  switch (c) {
    case U'Й': case U'Ы': case U'Э': case U'й': case U'ы': case U'э':
      return true;
    default:
      return false;
  }
}

bool is_lowercase_cyrillic(char32_t c) { return is_cyrillic_letter(c) && text::is_lowercase(c); }

bool is_sentence_end(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'…'; }

std::optional<char32_t> last_code_point(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t end = text.size();
  return text::previous_code_point(text, end);
}

// Walks back from the end only: the output grows, and its leading white space must not be walked
// again for every mark.
std::optional<char32_t> last_visible(std::string_view text) {
  for (std::size_t end = text.size(); end > 0;) {
    const char32_t c = text::previous_code_point(text, end);
    if (!text::is_white_space(c)) return c;
  }
  return std::nullopt;
}

// A word that begins with the lost letter takes its case from the sentence around it.
bool starts_sentence(std::string_view output, std::string_view before) {
  auto visible = last_visible(output);
  if (!visible) visible = last_visible(before);
  return !visible || is_sentence_end(*visible);
}

// The letter that takes the mark's place, or none when the mark is dropped.
std::optional<std::string_view> replacement(std::string_view output, std::optional<char32_t> next,
                                            std::string_view before) {
  const auto previous = last_code_point(output);
  const bool next_lowercase_cyrillic = next && is_lowercase_cyrillic(*next);
  if (previous && is_cyrillic_letter(*previous)) {
    if (is_hard_ending_letter(*previous) && (!next || !text::is_alphabetic(*next))) return std::nullopt;
    if (next_lowercase_cyrillic) return "е";
    return text::is_uppercase(*previous) ? "Е" : "е";
  }
  if (!next_lowercase_cyrillic) return std::nullopt;
  return starts_sentence(output, before) ? "Е" : "е";
}

bool is_closing_punctuation(char32_t c) {
  switch (c) {
    case U'.': case U',': case U'!': case U'?': case U':': case U';': case U'…':
      return true;
    default:
      return false;
  }
}

// Collapses the double spaces and the spaces before punctuation that a dropped mark leaves.
std::string tidy(std::string_view text) {
  std::string tidied;
  tidied.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    const bool ends_with_space = !tidied.empty() && tidied.back() == ' ';
    if (c == U' ' && ends_with_space) continue;
    if (is_closing_punctuation(c) && ends_with_space) tidied.pop_back();
    text::append_utf8(tidied, c);
  }
  return std::string(text::trim(tidied, text::is_white_space));
}

}  // namespace

std::string clean_unknown_tokens(std::string_view text, std::string_view before) {
  if (text.find(mark) == std::string_view::npos) return std::string(text);
  std::string output;
  output.reserve(text.size());
  bool removed = false;
  std::size_t from = 0;
  for (std::size_t found = text.find(mark); found != std::string_view::npos; found = text.find(mark, from)) {
    output.append(text.substr(from, found - from));
    from = found + mark.size();
    std::optional<char32_t> next;
    if (from < text.size()) {
      std::size_t offset = from;
      next = text::next_code_point(text, offset);
    }
    if (const auto letter = replacement(output, next, before)) {
      output.append(*letter);
    } else {
      removed = true;
    }
  }
  output.append(text.substr(from));
  return removed ? tidy(output) : output;
}

}  // namespace pelko::unknown_token
