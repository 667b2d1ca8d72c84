#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::summary {

// Parse entries keep one slot per listed fact; a larger count is refused.
inline constexpr std::uint64_t max_fact_count = 100000;

// "Fact n: text\n  Lines:" and one "\n   [label] text" per line; `kind` goes in brackets after
// the number when given. Refuses a fact that is not an object with a text "text", an array
// "lines" and (when `with_kind`) a text "kind", or a line without a text "channel" and "text".
std::string format_fact_block(std::size_t number, const json::Value& fact, bool with_kind);

// The blocks of every fact, one empty line apart; refuses anything but an array.
std::string fact_listing(const json::Value* facts, bool with_kind);

// Each line of the answer (split at "\n", a "\r" before it dropped), trimmed of white space at its
// start, and at its end too when `trim_end`.
void for_each_answer_line(std::string_view answer, bool trim_end, const std::function<void(std::string_view)>& visit);

// Takes the run of ASCII digits that starts the line as a fact number; none when the line starts
// with anything else or the number passes 64 bits.
std::optional<std::uint64_t> take_fact_number(std::string_view& line);

// The offset just past the separators that may follow a fact number: blanks and ")-.:=".
std::size_t skip_separators(std::string_view line);

// One null answer slot per fact.
json::Value null_slots(std::size_t count);

// An ASCII letter or a Unicode alphabetic character, and the same with digits and numerics.
bool is_letter(char32_t c);
bool is_letter_or_digit(char32_t c);

}  // namespace pelko::summary
