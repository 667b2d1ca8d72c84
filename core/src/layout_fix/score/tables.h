#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelko::layout_fix {

// The built-in word tables, each built once on first use and then shared read-only.

struct WordFrequency {
  std::uint32_t count = 0;
  bool capitalised = false;
};

using WordFrequencyTable = std::unordered_map<std::string, WordFrequency>;
using WordSet = std::unordered_set<std::string>;

// Costs of three-symbol sequences: letters 0..n-1, the word boundary n, the apostrophe n+1.
struct ScoreTable {
  std::u32string letters;
  std::string_view costs;  // (n+2)^3 bytes; 255 for a sequence never seen

  std::uint8_t cost(std::size_t a, std::size_t b, std::size_t c) const {
    const std::size_t size = letters.size() + 2;
    return static_cast<std::uint8_t>(costs[(a * size + b) * size + c]);
  }
};

// The upper-case abbreviations of en, ru or uk, in the order of their list.
const std::vector<std::string_view>& abbreviation_list(std::uint8_t language);
const WordFrequencyTable& word_frequency_table(std::uint8_t language);
const WordSet& short_word_list(std::uint8_t language);
const WordSet& technical_word_list();
// Throws when the embedded block does not read.
const ScoreTable& score_table(std::uint8_t language);

// Reads a score block; none when it is malformed.
std::optional<ScoreTable> parse_score_table(std::string_view block);

// Lines of an embedded list: empty and '#' lines skipped, a carriage return before the line feed cut.
std::vector<std::string_view> embedded_lines(std::string_view text);

// The form every frequency and short-word lookup compares: full lower case, the apostrophe forms as
// U+0027, and for Russian ё as е.
std::string lookup_key(std::uint8_t language, std::string_view word);

std::optional<WordFrequency> frequency_lookup(std::uint8_t language, std::string_view word);

bool is_rare_or_unknown_word(std::uint8_t language, std::u32string_view word);
bool is_common_word(std::uint8_t language, std::u32string_view word);
bool is_frequent_short_word(std::uint8_t language, std::u32string_view word);

// The word's lookup form is a frequent short word of the language (or an English technical word).
bool is_frequent_word(std::uint8_t language, std::u32string_view word);
bool is_technical_short_word(std::uint8_t language, std::u32string_view word);

}  // namespace pelko::layout_fix
