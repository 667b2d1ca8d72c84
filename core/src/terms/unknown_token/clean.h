#pragma once

#include <string>
#include <string_view>

namespace pelko::unknown_token {

// The recogniser's mark for a piece of sound it could not spell.
inline constexpr std::string_view mark = "<unk>";

// The text with every mark replaced by a Cyrillic "е" (in the case its neighbours call for) where
// it stands in or next to Cyrillic letters, and removed elsewhere; after a removal the spaces it
// left are tidied. `before` is the text that precedes `text` in the same dictation, consulted only
// for the case of a letter at the very start.
std::string clean_unknown_tokens(std::string_view text, std::string_view before);

}  // namespace pelko::unknown_token
