/*
 * Scores a cut of a run of letters into two words and supplies the text tests that the shift and
 * split rules share. A cut passes through score_cut, which refuses unfit lengths and joined
 * prefixes or particles, then asks part_count_passes about each part's frequency. The surviving
 * score is a sum of logarithms, which callers compare by decisive_margin. Word lookups take
 * lower-case letters.
 */
#include "layout_fix/sentence/word_cut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/tables.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {

// Moving a space keeps the number of words, and its thresholds are the lower ones; here the factor
// of 1 adds no demand beside a short part.
const CutScoring shift_cut_scoring{4, 3, {8, 2, 2}, 100, {1, 1, 1}};
// Beside a part of up to four letters, the longer one needs a count of 27 * 3 = 81 in English, 7 *
// 3 = 21 in Russian and 4 * 10 = 40 in Ukrainian.
const CutScoring split_cut_scoring{4, 4, {27, 7, 4}, 100, {3, 3, 10}};

namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Prefixes and particles that the language writes joined to their neighbour ("пол", "кто-то",
// "во-вторых"): a cut never makes words of them.
bool refused_parts(std::uint8_t language, std::string_view left, std::string_view right) {
  // The lists are spelled with "е", as the caller folds "ё" first; an entry written with "ё" would
  // never match.
  static constexpr std::array<std::string_view, 2> ru_left = {"пол", "пред"};
  static constexpr std::array<std::string_view, 4> ru_right = {"то", "либо", "нибудь", "таки"};
  static constexpr std::array<std::string_view, 2> ru_pair_left = {"в", "во"};
  static constexpr std::array<std::string_view, 9> ru_pair_right = {
      "вторых", "третьих", "четвертых", "пятых", "шестых", "седьмых", "восьмых", "девятых", "десятых"};
  static constexpr std::array<std::string_view, 2> uk_left = {"пів", "пред"};
  static constexpr std::array<std::string_view, 1> uk_right = {"небудь"};
  static constexpr std::array<std::string_view, 1> uk_pair_left = {"по"};
  static constexpr std::array<std::string_view, 4> uk_pair_right = {"перше", "друге", "третє", "четверте"};
  if (language == ru) {
    // A left or right entry refuses the cut by itself, while the pair lists need both sides: "в"
    // is refused before "вторых" but not before other words.
    return listed(ru_left, left) || listed(ru_right, right) || (listed(ru_pair_left, left) && listed(ru_pair_right, right));
  }
  if (language == uk) {
    return listed(uk_left, left) || listed(uk_right, right) || (listed(uk_pair_left, left) && listed(uk_pair_right, right));
  }
  return false;
}

}  // namespace

std::optional<double> score_cut(const CutScoring& settings, std::uint8_t language, std::u32string_view left,
                                std::u32string_view right) {
  // One letter may stand on the left but not on the right.
  if (right.size() == 1) return std::nullopt;
  const std::size_t longer = std::max(left.size(), right.size());
  const std::size_t shorter = std::min(left.size(), right.size());
  // The language test must precede the per-language arrays, which have three entries.
  if (longer < settings.long_part_min || !is_layout_language(language)) return std::nullopt;
  if (refused_parts(language, lookup_text_yo(left), lookup_text_yo(right))) return std::nullopt;
  const auto [left_passes, x] = part_count_passes(settings, language, left);
  if (!left_passes) return std::nullopt;
  const auto [right_passes, y] = part_count_passes(settings, language, right);
  if (!right_passes) return std::nullopt;
  if (shorter <= settings.short_part_max) {
    // Multiplied in 64 bits and capped, so that a large product cannot wrap round to a small
    // demand.
    const std::uint64_t product =
        std::uint64_t{settings.min_count[language]} * settings.short_factor[language];
    const std::uint32_t needed = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(product, std::numeric_limits<std::uint32_t>::max()));
    // With parts of equal length the left one's count is used.
    const std::uint32_t longer_count = right.size() > left.size() ? y : x;
    if (longer_count < needed) return std::nullopt;
  }
  // Both counts are at least 1 by now, so the logarithms are finite. Counts 100 and 50 give ln
  // 5000, about 8.52.
  return std::log(static_cast<double>(x)) + std::log(static_cast<double>(y));
}

std::pair<bool, std::uint32_t> part_count_passes(const CutScoring& settings, std::uint8_t language,
                                                 std::u32string_view letters) {
  const auto entry = frequency_lookup(language, text::to_utf8(letters));
  const std::uint32_t count = entry ? entry->count : 0;
  const std::uint32_t base = is_layout_language(language) ? settings.min_count[language] : 0;
  // Parts of one or two letters need the higher of the two minimums: in English 100 under both
  // settings, against 8 or 27 for longer parts.
  const std::uint32_t minimum = letters.size() >= 3 ? base : std::max(settings.min_count_tiny, base);
  // `count >= 1` still refuses an absent word when the minimum is 0, as for a language outside the
  // three.
  return {count >= minimum && count >= 1, count};
}

std::vector<std::uint8_t> language_group(std::uint8_t language) {
  // The layout's own language comes first, and Russian and Ukrainian vouch for each other's words.
  // An empty group makes known_in_languages false.
  switch (language) {
    case en: return {en};
    case ru: return {ru, uk};
    case uk: return {uk, ru};
    default: return {};
  }
}

bool known_in_languages(const std::vector<std::uint8_t>& group, std::u32string_view letters) {
  const std::string text = text::to_utf8(letters);
  return std::any_of(group.begin(), group.end(), [&](std::uint8_t language) {
    return frequency_lookup(language, text).has_value() || is_frequent_word(language, letters) ||
           lexicon_contains(language, text);
  });
}

std::optional<std::pair<std::u32string, std::string>> letters_then_marks(std::string_view word) {
  const std::u32string chars = text::to_code_points(word);
  const auto end = std::find_if_not(chars.begin(), chars.end(), is_letter);
  std::u32string marks(end, chars.end());
  // "don't" is refused because "'t" follows the leading letters. A word of marks alone passes with
  // no letters, so callers check the length.
  if (marks.find_first_not_of(U"!,:;?") != std::u32string::npos) return std::nullopt;
  return std::pair{std::u32string(chars.begin(), end), text::to_utf8(marks)};
}

bool only_white_space_after(std::string_view text, std::size_t end) {
  // The end of the text does not count as white space: at least one character must follow.
  if (end >= text.size()) return false;
  const std::u32string rest = text::to_code_points(text.substr(end));
  return std::all_of(rest.begin(), rest.end(), text::is_white_space);
}

bool upper_after_first(std::u32string_view chars) {
  return chars.size() > 1 && std::any_of(chars.begin() + 1, chars.end(), is_upper_letter);
}

std::string lookup_text_yo(std::u32string_view letters) {
  std::u32string text(letters);
  // Only the small letter is folded, so the input must already be lower case.
  std::replace(text.begin(), text.end(), U'\u0451', U'\u0435');
  return text::to_utf8(text);
}

}  // namespace pelko::layout_fix
