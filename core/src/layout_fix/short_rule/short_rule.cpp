/*
 * Judges very short words, where a plain dictionary answer says little, and tells whether a word
 * is a listed one or a likely slip of one. The tests on short words combine the frequent-word list
 * with small hand-kept lists; the slip tests work on key positions, which must line up with the
 * letters one to one.
 */
#include "layout_fix/short_rule/short_rule.h"

#include <algorithm>
#include <array>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/suggestion/suggestion.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix/typo_choice/typo_choice.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// Entries are matched against the form lookup_key gives, so they must be written in that form.
constexpr std::array<std::string_view, 19> english_common = {"vs", "db", "kb", "ps", "js", "ts", "ui", "ux", "qa", "ai",
                                                             "ml", "os", "id", "ok", "pr", "ci", "cd", "io", "ye"};
constexpr std::array<std::string_view, 6> russian_common = {"ща", "шт", "ок", "че", "зы", "щас"};
constexpr std::array<std::string_view, 3> ukrainian_common = {"ща", "шт", "ок"};

template <std::size_t N>
bool short_word_listed(const std::array<std::string_view, N>& words, std::string_view text) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

}  // namespace

bool is_common_two_letter_word(std::uint8_t language, std::string_view lookup_form) {
  switch (language) {
    case en: return short_word_listed(english_common, lookup_form);
    case ru: return short_word_listed(russian_common, lookup_form);
    case uk: return short_word_listed(ukrainian_common, lookup_form);
    default: return false;
  }
}

bool is_frequent_or_short_listed(std::uint8_t language, std::u32string_view chars) {
  if (chars.empty()) return false;
  // The frequent-word test takes the letters themselves, the short list their lookup key.
  return is_frequent_word(language, chars) || is_common_two_letter_word(language, lookup_key(language, text::to_utf8(chars)));
}

bool short_word_rule(std::u32string_view chars, std::uint8_t language, std::optional<bool> known) {
  const std::size_t letters = letters_without_apostrophes(chars);
  if (letters == 0) return false;
  // For one or two letters the host's answer is ignored and only the built-in lists count.
  if (letters <= 2) return is_frequent_or_short_listed(language, chars);
  // From three letters a yes is enough; a no and a missing answer are treated alike. Three or four
  // letters then fall back on the built-in lists, longer words on the technical ones.
  if (known == true) return true;
  if (letters <= 4) return is_frequent_or_short_listed(language, chars);
  return is_technical_short_word(language, chars);
}

std::vector<std::u32string> two_letter_interjections() { return {U"oh", U"no", U"ah", U"so", U"ay", U"ya"}; }

bool two_letter_near_miss(const std::vector<std::u32string>& words, std::u32string_view typed,
                          const std::vector<std::uint16_t>& positions,
                          const std::unordered_map<char32_t, std::uint16_t>& letter_positions) {
  if (typed.size() != 2 || positions.size() != 2) return false;
  const std::u32string lowered = lower_chars(typed);
  // Checked again because lower-casing can lengthen the text.
  if (lowered.size() != 2) return false;
  const char32_t x = lowered[0], y = lowered[1];
  for (const auto& word : words) {
    if (word.size() != 2) continue;
    // Swapped letters: "on" is a near miss of "no". A doubled letter is left out, since swapping
    // it changes nothing.
    if (x != y && word[0] == y && word[1] == x) return true;
    const bool first_differs = x != word[0], second_differs = y != word[1];
    // Exactly one letter may differ. This passes over an exact match as well as a word with both
    // letters different.
    if (first_differs == second_differs) continue;
    const std::size_t k = first_differs ? 0 : 1;
    const auto wanted = letter_positions.find(word[k]);
    // The wanted letter needs a key on this layout, and 0xFFFF on either side is never compared as
    // a position.
    if (wanted == letter_positions.end() || wanted->second == 0xFFFF || positions[k] == 0xFFFF) continue;
    if (keys_are_neighbours(positions[k], wanted->second)) return true;
  }
  return false;
}

bool suggestion_check(std::u32string_view chars, const std::vector<std::uint16_t>& positions,
                      const DecodedLayout& layout) {
  const std::u32string lowered = lower_chars(chars);
  // A listed word passes at once, without needing usable key positions.
  if (frequency_lookup(layout.language, text::to_utf8(lowered))) return true;
  // A letter whose lower case is longer (İ) leaves its keys without a position each: no slips then.
  if (lowered.size() != positions.size() || longer_than_any_slip_of_a_listed_word(layout.language, lowered.size())) {
    return false;
  }
  const auto candidates = generate_typo_candidates(lowered, positions, layout,
                                                   typo_profile(ProfileTable::standard, layout.language), false);
  // Candidates alone are not enough: the scorer must keep at least one.
  return !typo_scorer_explain(candidates, layout.language).empty();
}

}  // namespace pelko::layout_fix
