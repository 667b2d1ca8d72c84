/*
 * Splits names into runs of alphabetic characters and returns a set of stems, cutting one
 * inflected ending from words long enough to bear it. It works on code points, so the length
 * limits count letters and not UTF-8 bytes.
 */
#include <string_view>

#include "meetings/speaker_turns/turns.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::meetings {
namespace {

constexpr std::size_t shortest_stemmed_word = 3;
constexpr std::size_t shortest_shortened_word = 4;
// Endings that inflection changes; a stem without them finds the inflected forms.
constexpr std::u32string_view inflected_endings = U"аеийоуыьюяёєії";

std::u32string stem_of(std::u32string_view word) {
  // "Анна" has 4 letters and becomes "Анн", while "Ева" with 3 stays whole.
  if (word.size() >= shortest_shortened_word &&
      inflected_endings.find(text::lower_case_key(word.back())) != std::u32string_view::npos) {
    word.remove_suffix(1);
  }
  return std::u32string(word);
}

}  // namespace

std::set<std::string> speaker_name_stems(const std::vector<std::string>& names) {
  std::set<std::string> stems;
  for (const auto& name : names) {
    const std::u32string letters = text::to_code_points(name);
    std::size_t start = 0;
    // Runs one step past the last letter so that a word at the very end is closed and stored as
    // well.
    for (std::size_t at = 0; at <= letters.size(); ++at) {
      if (at < letters.size() && text::is_alphabetic(letters[at])) continue;
      const std::u32string_view word(letters.data() + start, at - start);
      if (word.size() >= shortest_stemmed_word) stems.insert(text::to_utf8(stem_of(word)));
      start = at + 1;
    }
  }
  return stems;
}

}  // namespace pelko::meetings
