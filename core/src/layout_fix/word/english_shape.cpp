/*
 * Tells whether keys typed on a Cyrillic layout form a technical token when read in English. The
 * cheap tests on the English characters come first, then the table lookups on the whole typed
 * word, and last each stretch between separators is checked against the Russian and Ukrainian
 * trigram tables.
 */
#include "layout_fix/word/english_shape.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_separator(char32_t c) { return c == U'-' || c == U'.' || c == U'_'; }

// Letters that no word of the language could hold in this order.
bool segment_unlike(std::uint8_t language, std::u32string_view letters) {
  // A usable score ends the test at once; the closer look below is only for letters that got none
  // or were found impossible.
  const TrigramScore score = word_trigram_score(language, letters);
  if (!score.impossible && !score.no_score) return false;
  const ScoreTable& table = score_table(language);
  const bool russian = language == ru;
  const auto costs = trigram_scores(table, letters, russian);
  if (!costs) return true;
  // A cost of 255 between the first and last entries is enough. Failing that, the loop below asks
  // whether the first letter, placed after the word boundary, has a cost other than 255 with some
  // next index; one such index makes the segment possible.
  if (costs->size() > 2 && std::find(costs->begin() + 1, costs->end() - 1, 255) != costs->end() - 1) return true;
  const auto first = alphabet_index_of_char(table, letters.front(), russian);
  if (!first) throw std::logic_error("буквы уже проверены");
  const std::size_t boundary = table.letters.size();
  for (std::size_t next = 0; next < boundary + 2; ++next) {
    if (table.cost(boundary, *first, next) != 255) return false;
  }
  return true;
}

}  // namespace

bool english_shape_keeps_typed(std::uint8_t language, std::u32string_view typed, std::u32string_view english) {
  // Both readings come from the same keys and are compared by index below, so their lengths must
  // agree.
  if (typed.size() != english.size() || typed.empty()) return false;
  const bool has_digit = std::any_of(english.begin(), english.end(), is_ascii_digit);
  // Without a digit there must be a dot before the last character. "main." fails, as its first dot
  // is at 4 of 5, and with no dot find returns npos, which is also too large.
  if (!has_digit && english.find(U'.') >= english.size() - 1) return false;
  if (!std::all_of(english.begin(), english.end(),
                   [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || is_separator(c); })) {
    return false;
  }
  std::string lowered;
  for (const char32_t c : english) lowered += static_cast<char>(is_ascii_letter(c) ? (c | 0x20) : c);
  if (looks_like_url(lowered)) return false;
  if (!letters_unlike_cyrillic(typed, language)) return false;
  const auto [start, end] = word_core_span(typed);
  if (word_blocking_kind(typed.substr(start, end - start), language, false)) return false;
  if (frequency_lookup(language, text::to_utf8(typed)) || is_frequent_word(language, typed)) return false;
  bool counted = false;
  std::u32string letters;
  // Runs one step past the end to close the last segment. Separators are sought in the English
  // reading but letters are taken from the typed one: "v1.2" typed as "м1ю2" gives the segment
  // "м", and the part with only a digit is skipped.
  for (std::size_t i = 0; i <= english.size(); ++i) {
    if (i < english.size() && !is_separator(english[i])) {
      if (is_letter(typed[i])) letters += typed[i];
      continue;
    }
    if (letters.empty()) continue;
    if (!segment_unlike(ru, letters) || !segment_unlike(uk, letters)) return false;
    counted = true;
    letters.clear();
  }
  // A token in which no segment held a letter does not qualify.
  return counted;
}

}  // namespace pelko::layout_fix
