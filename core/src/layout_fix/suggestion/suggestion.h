#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// The one likely word, a single slip away, that a converted word of five or more characters was
// meant to be; none for a known word, a word with a capital inside, or when the typo choice finds
// no single answer. One key position per character.
std::optional<std::string> suggestion_search(std::u32string_view chars, const std::vector<std::uint16_t>& positions,
                                             const DecodedLayout& layout);

// A slip adds or drops at most one letter, so a word longer than every word of the language's
// frequency list by more than one has no listed slip: the searches stop there, which keeps absurdly
// long typing cheap.
bool longer_than_any_slip_of_a_listed_word(std::uint8_t language, std::size_t length);

}  // namespace pelko::layout_fix
