/*
 * Holds the tuning of the typo rules per language and the letter tests that go with it. The two
 * tables are built once from small helpers, bold rows starting as standard ones, and are then only
 * read. A language number is the index into either table, so the rows must stay in the order of
 * those numbers.
 */
#include "layout_fix/typo/profiles.h"

#include <algorithm>
#include <array>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

TypoProfile standard(std::optional<float> min_gain, std::optional<float> rare_min_gain, unsigned min_len,
                     bool typed_impossible, bool single_candidate_only) {
  TypoProfile profile;
  profile.min_gain = min_gain;
  profile.rare_min_gain = rare_min_gain;
  profile.min_len = min_len;
  profile.typed_impossible = typed_impossible;
  profile.single_candidate_only = single_candidate_only;
  return profile;
}

TypoProfile bold(std::optional<float> min_gain, std::optional<float> rare_min_gain, unsigned min_len,
                 bool typed_impossible, bool no_local_variants, bool single_candidate_only) {
  TypoProfile profile = standard(min_gain, rare_min_gain, min_len, typed_impossible, single_candidate_only);
  profile.max_alternatives = 3;
  profile.alternatives_first_guess_only = false;
  profile.no_local_variants = no_local_variants;
  profile.rare_cut = false;
  return profile;
}

constexpr std::nullopt_t none = std::nullopt;

// Where both gains are absent the profile carries no threshold at all, which is different from
// 0.0, a threshold of zero.
const std::array<TypoProfile, language_count> standard_profiles{
    standard(0.0f, 8.0f, 4, false, false),  standard(4.0f, 38.0f, 5, false, false),
    standard(none, none, 5, true, true),    standard(0.0f, 8.0f, 4, false, false),
    standard(0.0f, 8.0f, 4, false, true),   standard(8.0f, 24.0f, 4, false, true),
    standard(0.0f, 8.0f, 4, false, true),
};

const std::array<TypoProfile, language_count> bold_profiles{
    bold(none, none, 4, false, false, false), bold(none, none, 4, false, false, false),
    bold(none, none, 5, true, false, false),  bold(none, none, 4, false, false, false),
    bold(none, none, 4, false, true, false),  bold(8.0f, 24.0f, 4, false, false, true),
    bold(none, none, 4, false, true, false),
};

// Shares the values of a bold row, except that being in the frequency list no longer keeps the
// typed word.
TypoProfile make_scorer_profile() {
  TypoProfile profile = bold(none, none, 4, false, true, false);
  profile.typed_in_freq_keeps = false;
  return profile;
}

constexpr std::u32string_view word_signs = U"'-`\u02BC\u2010\u2011\u2018\u2019";

// The letters after a to z that German, Spanish, French and Italian add.
constexpr std::u32string_view latin_extras[] = {U"äöüß", U"áéíñóúü", U"àâæçéèêëîïôœùûüÿ", U"àèéìíîòóùú"};

}  // namespace

const TypoProfile& typo_profile(ProfileTable table, std::uint8_t language) {
  // A language number past the table throws std::out_of_range instead of reading beyond it.
  return (table == ProfileTable::bold ? bold_profiles : standard_profiles).at(language);
}

const TypoProfile& scorer_profile() {
  static const TypoProfile profile = make_scorer_profile();
  return profile;
}

CaseClass case_class(std::u32string_view chars) {
  bool first = true;
  bool upper_first = false;
  for (const char32_t c : chars) {
    // Signs and digits are passed over, so the first letter decides even behind an apostrophe:
    // "'Tis" is capitalised. A later capital ends the scan, making "O'Neil" mixed, while a lone
    // "A" counts as capitalised.
    if (!is_letter(c)) continue;
    if (first) {
      upper_first = is_upper_letter(c);
      first = false;
    } else if (is_upper_letter(c)) {
      return mixed_case;
    }
  }
  if (first) return mixed_case;
  return upper_first ? capitalised : lower_case;
}

std::size_t count_letters(std::u32string_view chars) {
  return static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), is_letter));
}

bool is_language_letter(char32_t c, std::uint8_t language) {
  // Comes before the switch, so these signs pass for every language number, even one the switch
  // does not know.
  if (word_signs.find(c) != std::u32string_view::npos) return true;
  switch (language) {
    case en:
      // Setting bit 0x20 turns A to Z into a to z, so one range covers both cases.
      return c < 0x80 && (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
    case ru:
    case uk:
      // Russian and Ukrainian share the whole block, so a letter of one passes for the other.
      return c >= 0x400 && c <= 0x4FF && text::is_alphabetic(c);
    case de:
    case es:
    case fr:
    case it: {
      // Only the first character of the lower case is tested, since a few letters lower to more
      // than one.
      const char32_t lowered = lower_chars(c).front();
      return (lowered >= U'a' && lowered <= U'z') ||
             latin_extras[language - de].find(lowered) != std::u32string_view::npos;
    }
    default:
      return false;
  }
}

}  // namespace pelko::layout_fix
