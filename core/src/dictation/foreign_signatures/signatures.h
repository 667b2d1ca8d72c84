#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pelko::foreign_signatures {

// Credit handles that recognisers trained on subtitled video write at the end of silent audio;
// they are no part of the user's speech. Every list of foreign signatures the library publishes
// is this one.
inline constexpr std::array<std::string_view, 1> foreign_signatures = {"DimaTorzok"};

// The verb of a credit line ("made"); it goes together with a signature right after it.
inline constexpr std::string_view credit_word = "сделал";

// The text with every signature (a whole word in any letter case) and its credit word removed,
// and the gaps they leave tidied; a text without signatures comes back unchanged.
std::string without_foreign_signatures(std::string_view text);

}  // namespace pelko::foreign_signatures
