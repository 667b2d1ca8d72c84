#pragma once

#include <cstdint>
#include <optional>

#include "json/value.h"

namespace pelko::dictation_settings {

// A key combination: modifier bits and, unless it is of modifiers alone, a key code.
struct KeyCombo {
  std::optional<std::int64_t> key_code;
  std::int64_t modifiers = 0;

  bool operator==(const KeyCombo&) const = default;
  bool empty() const { return !key_code && modifiers == 0; }
};

// {"keyCode", "modifiers"}: "modifiers" an integer, "keyCode" absent, null or an integer; other
// keys ignored. None when the value is no such combination.
std::optional<KeyCombo> read_key_combo(const json::Value& value);

// "keyCode" written only when the combination has a key.
json::Value key_combo_to_json(const KeyCombo& combo);

}  // namespace pelko::dictation_settings
