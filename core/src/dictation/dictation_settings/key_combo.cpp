/*
 * Converts key combinations from and to JSON, with none as the answer for a malformed value, so
 * that the caller decides whether to refuse.
 */
#include "dictation/dictation_settings/key_combo.h"

#include "json/keys.h"

namespace pelko::dictation_settings {

std::optional<KeyCombo> read_key_combo(const json::Value& value) {
  if (!value.is_object()) return std::nullopt;
  const auto modifiers = value.find("modifiers");
  if (modifiers == value.end()) return std::nullopt;
  KeyCombo combo;
  const auto read_modifiers = json::Signed{}.read(*modifiers);
  if (!read_modifiers) return std::nullopt;
  combo.modifiers = *read_modifiers;
  const auto key_code = value.find("keyCode");
  if (key_code != value.end() && !key_code->is_null()) {
    combo.key_code = json::Signed{}.read(*key_code);
    // Without this check a key code of a wrong kind would pass as a combination of modifiers
    // alone.
    if (!combo.key_code) return std::nullopt;
  }
  return combo;
}

json::Value key_combo_to_json(const KeyCombo& combo) {
  json::Value object = {{"modifiers", combo.modifiers}};
  if (combo.key_code) object["keyCode"] = *combo.key_code;
  return object;
}

}  // namespace pelko::dictation_settings
