#pragma once

#include <string_view>

#include "json/value.h"

namespace pelko::layout_fix {

// Latin 0, Cyrillic 1, anything else 2.
int letter_script(char32_t c);

// The one script of the word's letters, marks skipped; 2 for a mix, a digit or no letter.
int joined_word_script(std::u32string_view before, std::u32string_view after);

// The white-space-delimited word around the caret is an address (or, with the underscore, a name of code).
bool caret_word_is_address(std::u32string_view left, std::u32string_view right);
bool caret_word_is_address_or_identifier(std::u32string_view left, std::u32string_view right);

// A letter typed inside a word in the wrong layout: "read", "keep" or "replace" with its undo.
json::Value fix_inside_word(const json::Value& request);

}  // namespace pelko::layout_fix
