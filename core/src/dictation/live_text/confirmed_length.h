#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelko::live_text {

// A word of the live draft compared without its leading and trailing punctuation (general
// categories Pc, Pd, Ps, Pe, Pi, Pf, Po), lower-cased; symbols and marks stay.
std::string live_word_key(std::string_view word);

// The UTF-8 byte length of the head of `current` whose words (split at White_Space) agree one by
// one with the first words of `previous`: the end of the last agreeing word.
std::uint64_t confirmed_length(std::string_view previous, std::string_view current);

}  // namespace pelko::live_text
