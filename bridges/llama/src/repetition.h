#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::llama {

// Whether the generated tokens end in a repeated period of 1 to 32 tokens whose pieces hold a
// word character: period p needs max(3, ceil(24 / p)) repetitions. Lists of unequal length
// never loop.
bool is_repetition_loop(const std::vector<int>& tokens, const std::vector<std::string>& pieces);

// Whether the UTF-8 piece holds a letter or digit of some script (punctuation, symbols, spaces
// and emoji do not count).
bool has_word_character(std::string_view piece);

// The last `n` characters of `text` (character starts counted by byte), line feeds shown as "⏎".
std::string text_tail(std::string_view text, int n);

}  // namespace pelko::llama
