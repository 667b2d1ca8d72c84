#pragma once

#include <span>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::translation_languages {

// The codes among an array's texts, in canonical order without repeats; ["en"] when none.
std::vector<std::string> normalize_translation_languages(std::span<const json::Value> values);

// The value when it is a member of the list, else the list's first member.
std::string language_in_list_or_first(const json::Value* value, const std::vector<std::string>& languages);

// {"from", "to"}, each end fitted to the list on its own.
json::Value fit_direction_to_languages(const json::Value* direction, const std::vector<std::string>& languages);

}  // namespace pelko::translation_languages
