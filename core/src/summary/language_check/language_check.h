#pragma once

#include <optional>
#include <string_view>

namespace pelko::summary {

// One threshold for every test of the language check.
inline constexpr double language_threshold = 0.6;
// Shorter texts are never judged wrong: they carry too little evidence.
inline constexpr std::size_t fewest_checked_letters = 16;

struct LanguageRatio {
  double ratio;
  bool matches;
};

// How much of a text is in the expected language: the share of its script, for Russian and
// Ukrainian also weighed by their marker words and decisive letters.
LanguageRatio language_ratio(std::string_view text, std::string_view language);

// The share of the expected Cyrillic language in the word evidence of a text; none when the
// evidence is too thin.
std::optional<double> cyrillic_word_share(std::string_view text, std::string_view language);

// Whether a generated text is in another language than the summary's.
bool in_wrong_language(std::string_view text, std::string_view language);

}  // namespace pelko::summary
