#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace pelko::layout_fix {

// How the cut scorer weighs the two parts of a run of letters; one value per language where it
// differs, indexed en, ru, uk.
struct CutScoring {
  std::uint64_t short_part_max = 0;  // a part this long or shorter counts as short
  std::uint64_t long_part_min = 0;   // the longer part needs at least this many letters
  std::uint32_t min_count[3] = {};   // least frequency count of a part of three or more letters
  std::uint32_t min_count_tiny = 0;  // least count of a part of one or two letters
  std::uint32_t short_factor[3] = {};  // the longer part needs min_count times this beside a short one
};

// Moving the space between two words, and putting one into a glued word.
extern const CutScoring shift_cut_scoring;
extern const CutScoring split_cut_scoring;

// A cut wins only when it beats every rival by this much: a factor of three in the counts' product.
inline constexpr double decisive_margin = 1.0986122886681098;  // ln 3

// ln(count of left) + ln(count of right); none when the cut is refused. Both parts are lower case.
std::optional<double> score_cut(const CutScoring& settings, std::uint8_t language, std::u32string_view left,
                                std::u32string_view right);

// Whether the part's frequency count reaches its minimum, and that count (0 when the list lacks it).
std::pair<bool, std::uint32_t> part_count_passes(const CutScoring& settings, std::uint8_t language,
                                                 std::u32string_view letters);

// The languages whose lists a word of the layout language is looked up in, in order.
std::vector<std::uint8_t> language_group(std::uint8_t language);

// Some language of the group knows the word: its frequency list, its frequent words or its lexicon.
bool known_in_languages(const std::vector<std::uint8_t>& group, std::u32string_view letters);

// The letters as text with ё written as е.
std::string lookup_text_yo(std::u32string_view letters);

// What both cut rules read of the text around the last words.

// The word's leading letters and the rest, which may only be "!", ",", ":", ";" and "?"; none when
// anything else follows the letters.
std::optional<std::pair<std::u32string, std::string>> letters_then_marks(std::string_view word);

// The text goes on after `end` with white space only.
bool only_white_space_after(std::string_view text, std::size_t end);

// An upper-case letter stands somewhere after the first character.
bool upper_after_first(std::u32string_view chars);

}  // namespace pelko::layout_fix
