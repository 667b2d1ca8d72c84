#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "json/value.h"

namespace pelko::layout_fix {

// A word of the text as byte offsets, end exclusive.
using WordSpan = std::pair<std::size_t, std::size_t>;

// Offsets of '.' that stand for a letter typed on the wrong layout and so end no sentence.
using LetterPeriods = std::unordered_set<std::size_t>;

enum class Periods { counted, ignored };

// Where the last sentence begins: after the last sentence end that has more than white space after it.
std::size_t sentence_start(std::string_view text, const LetterPeriods& letter_periods, Periods periods);

// The runs of non-white-space characters from `from` on.
std::vector<WordSpan> word_spans(std::string_view text, std::size_t from);

// The words of the last sentence, where '.' may be a letter typed on the wrong layout.
std::vector<WordSpan> last_sentence_words(std::string_view text);

// The words to answer from, at most `lookBack` + 1 of them when a number is given; none when the text
// may begin inside them and the host has to send more.
std::optional<std::vector<WordSpan>> look_back_word_spans(std::string_view text, bool at_start,
                                                          const std::optional<json::Value>& look_back,
                                                          const LetterPeriods& letter_periods);

// The first word when the text may begin inside it and it ends with '.'.
std::optional<WordSpan> preceded_by_period(const std::optional<WordSpan>& first, std::string_view text, bool at_start);

}  // namespace pelko::layout_fix
