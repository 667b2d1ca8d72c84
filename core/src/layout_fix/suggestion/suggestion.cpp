#include "layout_fix/suggestion/suggestion.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo/screened_word.h"
#include "layout_fix/typo_choice/typo_choice.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

constexpr std::size_t min_chars = 5;

// Unlike the typo pass, a candidate the frequency list lacks is not cut, a name never replaces a
// lower-case word, and the edit must lower the combination cost by a wide margin. Every other switch
// keeps the value all profiles share.
TypoProfile make_profile(unsigned min_len) {
  TypoProfile profile;
  profile.min_gain = 20.0f;
  profile.rare_min_gain = std::nullopt;
  profile.min_len = min_len;
  profile.max_alternatives = 3;
  profile.alternatives_first_guess_only = false;
  profile.allow_names = false;
  profile.no_local_variants = false;
  profile.rare_cut = false;
  return profile;
}

const TypoProfile& suggestion_profile(std::uint8_t language) {
  static const TypoProfile latin = make_profile(4);
  static const TypoProfile cyrillic = make_profile(5);
  return language == ru || language == uk ? cyrillic : latin;
}

}  // namespace

bool longer_than_any_slip_of_a_listed_word(std::uint8_t language, std::size_t length) {
  static std::array<std::once_flag, language_count> measured;
  static std::array<std::size_t, language_count> longest{};
  if (language >= language_count) return false;
  std::call_once(measured[language], [language] {
    for (const auto& [word, frequency] : word_frequency_table(language)) {
      longest[language] = std::max(longest[language], text::to_code_points(word).size());
    }
  });
  return length > longest[language] + 1;
}

std::optional<std::string> suggestion_search(std::u32string_view chars, const std::vector<std::uint16_t>& positions,
                                             const DecodedLayout& layout) {
  if (chars.size() < min_chars || positions.size() != chars.size()) return std::nullopt;
  if (longer_than_any_slip_of_a_listed_word(layout.language, chars.size())) return std::nullopt;
  // A word without letters has no case to keep; one with a capital inside is no typo of a word.
  const CaseClass shape = count_letters(chars) == 0 ? lower_case : case_class(chars);
  if (shape == mixed_case) return std::nullopt;
  ScreenedWord word;
  word.lower = lower_chars(chars);
  if (frequency_lookup(layout.language, text::to_utf8(word.lower))) return std::nullopt;
  // A letter whose lower case is longer (İ) leaves its keys without a position each.
  if (word.lower.size() != positions.size()) return std::nullopt;
  word.typed = chars;
  word.positions = positions;
  word.profile = &suggestion_profile(layout.language);
  word.layout = &layout;
  word.end = chars.size();
  word.case_class = shape;
  return single_candidate_verdict(word, {}, {}).chosen;
}

}  // namespace pelko::layout_fix
