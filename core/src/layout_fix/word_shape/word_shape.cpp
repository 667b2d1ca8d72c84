/*
 * Judges a typed word by its characters and key positions, without keeping state between calls.
 * word_blocking_kind is the point where most of the checks meet: it walks the tags that
 * word_kind_tags collects, with the help of looks_like_url, and drops those that do not apply to
 * the active language or to an abbreviation. The other functions stand alone: they trim and
 * normalise a token, classify its letter case, test for a slip to a neighbouring key, or check
 * where an English word has its apostrophe.
 */
#include "layout_fix/word_shape/word_shape.h"

#include <algorithm>
#include <array>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/trigram.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

constexpr std::array<std::string_view, 11> address_endings = {"ru",  "ua",  "io",  "com", "org", "net",
                                                              "dev", "app", "edu", "gov", "info"};

// ASCII is decided by range, and the Unicode lookup is asked just for characters from 0x80 up.
bool is_lower_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0x80 && text::is_lowercase(c)); }

bool is_digit_like(char32_t c) { return (c >= U'0' && c <= U'9') || is_numeric(c); }

}  // namespace

std::pair<std::size_t, std::size_t> word_core_span(std::u32string_view chars) {
  const auto first = std::find_if(chars.begin(), chars.end(), is_word_char);
  if (first == chars.end()) return {chars.size(), chars.size()};
  const auto last = std::find_if(chars.rbegin(), chars.rend(), is_word_char);
  // The reverse iterator's distance from rend is already the index one past the last word
  // character, so the end is exclusive: if the brackets in "(ab)" are not word characters, the
  // result is (1, 3).
  return {static_cast<std::size_t>(first - chars.begin()), static_cast<std::size_t>(chars.rend() - last)};
}

std::string lowercase_word_string(std::u32string_view chars) {
  // A single upper-case letter counts as capitalised too, since no letter follows it. "Word" stays
  // as it is, while "WORD" and "wOrd" both become "word".
  const bool capitalised = !chars.empty() && is_upper_letter(chars.front()) &&
                           std::none_of(chars.begin() + 1, chars.end(), is_upper_letter);
  if (capitalised) return text::to_utf8(chars);
  std::u32string lowered;
  lowered.reserve(chars.size());
  // Taking just the first character of each lower-case form keeps the length unchanged even if a
  // form has several characters.
  for (const char32_t c : chars) lowered += lower_chars(c).front();
  return text::to_utf8(lowered);
}

bool looks_like_url(std::string_view text) {
  if (text.size() >= 4 && (text.starts_with("http") || text.starts_with("www."))) return true;
  if (text.find("://") != std::string_view::npos) return true;
  const std::size_t dot = text.rfind('.');
  // A dot at the very start has no name before it, so ".com" is no address, while "site.com" is.
  // The ending runs to the end of the text, so a path after the domain prevents a match here.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ending = text.substr(dot + 1);
  return std::find(address_endings.begin(), address_endings.end(), ending) != address_endings.end();
}

bool letters_unlike_cyrillic(std::u32string_view chars, std::uint8_t language) {
  if (language != ru && language != uk) return false;
  std::u32string letters;
  std::copy_if(chars.begin(), chars.end(), std::back_inserter(letters), is_letter);
  if (letters.empty()) return false;
  // The word must first be impossible in the given language. The other language then has to fail
  // as well, and having no score there counts as failing, because it explains nothing.
  if (!word_trigram_score(language, letters).impossible) return false;
  const TrigramScore other = word_trigram_score(language == ru ? uk : ru, letters);
  return other.impossible || other.no_score;
}

bool keys_are_neighbours(std::uint16_t first, std::uint16_t second) {
  const int first_row = first / 16, first_column = first % 16;
  const int second_row = second / 16, second_column = second % 16;
  // Within a row the columns must differ by exactly one, so a key is not its own neighbour.
  if (first_row == second_row) return std::abs(first_column - second_column) == 1;
  if (std::abs(first_row - second_row) != 1) return false;
  const int upper = first_row < second_row ? first_column : second_column;
  const int lower = first_row < second_row ? second_column : first_column;
  // A key touches the key of the same column in the row below and the one a column to the left.
  // Position 21 (row 1, column 5) is thus a neighbour of 37 and 36 (row 2, columns 5 and 4), but
  // not of 38.
  return lower == upper || lower == upper - 1;
}

bool one_adjacent_key_apart(std::u32string_view typed, const std::vector<std::uint16_t>& typed_positions,
                            std::u32string_view other,
                            const std::unordered_map<char32_t, std::uint16_t>& other_positions) {
  const std::u32string typed_lower = lower_chars(typed);
  const std::u32string other_lower = lower_chars(other);
  // typed_positions is indexed by character below, so it needs one entry for each character of the
  // lower-cased typed text.
  if (typed_lower.size() != other_lower.size() || typed_lower.size() != typed_positions.size()) return false;
  std::optional<std::size_t> difference;
  for (std::size_t i = 0; i < typed_lower.size(); ++i) {
    if (typed_lower[i] == other_lower[i]) continue;
    if (difference) return false;
    difference = i;
  }
  // Equal texts, also those that differ just in case, are not one key apart.
  if (!difference) return false;
  // The lookup uses the lower-cased character, so other_positions must be keyed by lower-case
  // letters.
  const auto wanted = other_positions.find(other_lower[*difference]);
  if (wanted == other_positions.end()) return false;
  const std::uint16_t typed_position = typed_positions[*difference];
  // A position of 0xFFFF on either side never counts as adjacent.
  if (wanted->second == 0xFFFF || typed_position == 0xFFFF) return false;
  return keys_are_neighbours(typed_position, wanted->second);
}

int letters_of(std::u32string_view chars) {
  bool first = true;
  int shape = 0;
  for (const char32_t c : chars) {
    // Other characters do not use up the first place: "1Ab" gives 1, "aB" and "AB" give 2.
    if (!is_letter(c)) continue;
    if (!first && is_upper_letter(c)) return 2;
    if (first && is_upper_letter(c)) shape = 1;
    first = false;
  }
  return shape;
}

std::u32string_view language_word_chars(std::uint8_t language) {
  // The strings hold lower-case forms only, so text has to be lower-cased before it is compared
  // with them.
  if (language == uk) return U"\u0456\u0457\u0454\u0491";
  if (language == ru) return U"\u044B\u044A\u044D\u0451";
  return U"\u044B\u044A\u044D";
}

bool has_letter(std::u32string_view chars) { return std::any_of(chars.begin(), chars.end(), is_letter); }

std::vector<std::string_view> word_kind_tags(std::u32string_view chars) {
  if (chars.empty()) return {"short"};
  std::vector<std::string_view> tags;
  if (std::any_of(chars.begin(), chars.end(), is_digit_like)) tags.push_back("digits");
  // Lower-cased first because looks_like_url compares case-sensitively; otherwise "SITE.COM" would
  // get no tag.
  if (looks_like_url(text::lower_case(text::to_utf8(chars)))) tags.push_back("url");
  bool code = chars.find(U'_') != std::u32string_view::npos;
  // An upper-case letter directly after a lower-case one, as in "fooBar", marks code just as an
  // underscore does.
  for (std::size_t i = 1; i < chars.size() && !code; ++i) code = is_lower_letter(chars[i - 1]) && is_upper_letter(chars[i]);
  if (code) tags.push_back("code");
  // The length counts every character, not just letters, so "A1" is tagged both "digits" and
  // "caps". has_letter is needed because "12" would pass the test below without holding any
  // capital.
  if (chars.size() >= 2 && chars.size() <= 4 && has_letter(chars) &&
      std::all_of(chars.begin(), chars.end(), [](char32_t c) { return !is_letter(c) || is_upper_letter(c); })) {
    tags.push_back("caps");
  }
  return tags;
}

std::optional<std::string_view> word_blocking_kind(std::u32string_view chars, std::uint8_t active_language,
                                                   bool abbreviation) {
  // Each exemption lifts one tag and the walk goes on, so a later tag can still block. An
  // abbreviation such as "AB1" is excused for its capitals but is still blocked by "digits" unless
  // its letters are unlike Cyrillic.
  for (const std::string_view tag : word_kind_tags(chars)) {
    if (tag == "code" && active_language != en) continue;
    if (tag == "caps" && abbreviation) continue;
    if (tag == "digits" && letters_unlike_cyrillic(chars, active_language)) continue;
    return tag;
  }
  return std::nullopt;
}

bool english_apostrophe_ok(std::string_view word) {
  // Words that the rules further down would turn away: "'tis" has nothing before its apostrophe,
  // and "o'er" has just two letters after it.
  static constexpr std::array<std::u32string_view, 9> whole_words = {U"o'er", U"e'er", U"'tis",  U"'em",  U"y'all",
                                                                     U"ma'am", U"c'mon", U"ne'er", U"'twas"};
  std::u32string lowered;
  // The variants of the apostrophe become one character, so the comparisons below need a single
  // spelling.
  for (const char32_t c : text::to_code_points(word)) lowered += is_apostrophe(c) ? std::u32string(1, U'\'') : lower_chars(c);
  const std::size_t apostrophe = lowered.find(U'\'');
  if (apostrophe == std::u32string::npos) return true;
  if (lowered.find(U'\'', apostrophe + 1) != std::u32string::npos) return false;
  if (std::find(whole_words.begin(), whole_words.end(), lowered) != whole_words.end()) return true;
  const std::u32string_view head = std::u32string_view(lowered).substr(0, apostrophe);
  const std::u32string_view tail = std::u32string_view(lowered).substr(apostrophe + 1);
  if (!head.empty()) {
    for (const std::u32string_view ending : {U"re", U"ve", U"ll", U"d", U"m", U"s"}) {
      if (tail == ending) return true;
    }
    // "don't" passes with the head "don", but "n't" does not, because its head is a single letter.
    if (tail == U"t" && head.size() >= 2 && head.back() == U'n') return true;
  }
  // Elided beginnings need at least three characters after the apostrophe: "o'clock" passes,
  // "d'or" does not.
  return (head == U"d" || head == U"l" || head == U"o") && tail.size() >= 3;
}

}  // namespace pelko::layout_fix
