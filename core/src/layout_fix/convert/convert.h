#pragma once

#include <string>
#include <string_view>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

enum class LetterScript { latin, cyrillic, undecided };

// The script with more letters in the text; undecided on a tie.
LetterScript text_letter_script(std::u32string_view text);

// Every character typed by the same key in the target layout; one the source cannot type stays.
std::u32string convert_text_by_keys(std::u32string_view text, const DecodedLayout& source, const DecodedLayout& target);

// The selection, or the last word before the caret, re-typed in the other layout of its pair.
json::Value convert_text(const json::Value& request);

}  // namespace pelko::layout_fix
