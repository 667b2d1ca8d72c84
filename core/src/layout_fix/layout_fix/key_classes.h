#pragma once

#include <optional>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

enum class KeyClass { boundary, ambiguous, word };

// What a key is across layouts; none when some layout has no character for it.
std::optional<KeyClass> key_class_across_layouts(const std::vector<const DecodedLayout*>& layouts, const KeyCode& key);

// The plain keys whose lowered character is not a letter of the layout's language.
std::vector<KeyCode> typo_boundary_keys(const DecodedLayout& layout);

// The `lookBack` setting as a number of earlier words: 1 to 5 for a number, 15 otherwise.
int history_limit(const json::Value* look_back);

json::Value key_classes_for_layouts(const json::Value& request);

}  // namespace pelko::layout_fix
