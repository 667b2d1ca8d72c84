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

// How far back the conversion of a word may reach: a `lookBack` number sets a limit of 1 to 5 that
// passes sentence ends; anything else the long walk of 15 words that stops there.
struct LookBack {
  std::size_t limit = 15;
  bool stop_at_sentence_end = true;
};

LookBack look_back_from_json(const json::Value* value);

json::Value key_classes_for_layouts(const json::Value& request);

}  // namespace pelko::layout_fix
