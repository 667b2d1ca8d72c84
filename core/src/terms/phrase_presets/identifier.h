#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::phrase_presets {

// The name's letters, digits and "_" with each run of other characters between them as one "-",
// at most 64 characters.
std::string identifier_slug(std::string_view name);

// A readable identifier made from the name, free among the existing ones whatever their letter
// case; from the random seed when the name gives nothing usable.
std::string phrase_preset_identifier(std::string_view name, const std::vector<std::string>& existing,
                                     std::string_view random_seed);

}  // namespace pelko::phrase_presets
