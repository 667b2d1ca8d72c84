/*
 * Builds the hover settings record from defaults, from a stored object or from a complete record.
 * The three ways end in record(), so they give the same seven keys. Decoding fills gaps but does
 * not limit numbers, so a stored settle time of 5000 stays 5000 until clamp_hover_settings makes
 * it 2000. Input that cannot be accepted throws json::Refused, and no partial record comes back.
 */
#include "hover_subtitles/hover_settings/settings.h"

#include <algorithm>

#include "dictation/dictation_settings/key_combo.h"
#include "json/keys.h"
#include "translation/languages/language_codes.h"

namespace pelko::hover_settings {
namespace {

using dictation_settings::KeyCombo;
using json::Keys;
using json::Value;

constexpr std::int64_t default_modifiers = 3;
constexpr std::int64_t default_settle = 250;

Value default_direction() { return {{"from", "en"}, {"to", "ru"}}; }

// Reads the combo and writes it again, so the result has the form of key_combo_to_json and not the
// caller's own layout.
Value combo_of(const Value& value) {
  const auto combo = dictation_settings::read_key_combo(value);
  if (!combo) throw json::Refused{};
  return dictation_settings::key_combo_to_json(*combo);
}

// Both codes must be supported languages. They are not compared with each other, so the same code
// on both sides is accepted.
Value direction_of(const Value& value) {
  const Keys fields(value);
  auto from = fields.required<json::Text>("from");
  auto to = fields.required<json::Text>("to");
  if (!languages::is_supported_language(from) || !languages::is_supported_language(to)) throw json::Refused{};
  return {{"from", std::move(from)}, {"to", std::move(to)}};
}

// The flags are neighbouring bools and the last two numbers share a type, so swapped arguments
// would still compile. Keep the order: improve comes before enabled, modifiers before settle.
Value record(bool auto_pronounce, Value combo, Value direction, bool improve, bool enabled, std::int64_t modifiers,
             std::int64_t settle) {
  return {{"autoPronounceWords", auto_pronounce}, {"comboForToggle", std::move(combo)},
          {"direction", std::move(direction)},   {"improveTranslationWithAI", improve},
          {"isEnabled", enabled},                {"modifiers", modifiers},
          {"settleMilliseconds", settle}};
}

}  // namespace

Value default_hover_settings() {
  return record(false, dictation_settings::key_combo_to_json(KeyCombo{}), default_direction(), false, true,
                default_modifiers, default_settle);
}

Value decode_hover_settings(const Value& stored) {
  const Keys keys(stored);
  // Falls back to false, while default_hover_settings gives true: an empty stored object decodes
  // to disabled hover.
  const bool enabled = keys.optional<json::Truth>("isEnabled", false);
  const auto modifiers = keys.optional<json::Signed>("modifiers", default_modifiers);
  const auto settle = keys.optional<json::Signed>("settleMilliseconds", default_settle);
  const bool auto_pronounce = keys.optional<json::Truth>("autoPronounceWords", false);
  const Value* combo = keys.find("comboForToggle");
  // Only a missing or null combo takes the default. One that is present but unreadable refuses the
  // whole record.
  Value toggle = combo == nullptr || combo->is_null() ? dictation_settings::key_combo_to_json(KeyCombo{}) : combo_of(*combo);
  const Value* direction = keys.find("direction");
  Value hover_direction = direction == nullptr || direction->is_null() ? default_direction() : direction_of(*direction);
  const bool improve = keys.optional<json::Truth>("improveTranslationWithAI", false);
  return record(auto_pronounce, std::move(toggle), std::move(hover_direction), improve, enabled, modifiers, settle);
}

Value clamp_hover_settings(const Value& given) {
  const Keys keys(given);
  const auto modifiers = keys.required<json::Signed>("modifiers");
  const bool enabled = keys.required<json::Truth>("isEnabled");
  const auto settle = keys.required<json::Signed>("settleMilliseconds");
  const bool auto_pronounce = keys.required<json::Truth>("autoPronounceWords");
  const Value* combo = keys.find("comboForToggle");
  if (combo == nullptr) throw json::Refused{};
  Value toggle = combo_of(*combo);
  const Value* direction = keys.find("direction");
  if (direction == nullptr) throw json::Refused{};
  const bool improve = keys.required<json::Truth>("improveTranslationWithAI");
  // Modifiers of 0 become 3, and other values stay as they are. A settle time of -5 becomes 0 and
  // 2500 becomes 2000.
  return record(auto_pronounce, std::move(toggle), *direction, improve, enabled,
                modifiers == 0 ? default_modifiers : modifiers, std::clamp(settle, minimum_settle, maximum_settle));
}

Value canonical_settings(const Value& object) {
  if (!object.is_object()) throw json::Refused{};
  return object;
}

}  // namespace pelko::hover_settings
