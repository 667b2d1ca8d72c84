/*
 * Keeps a settings object as JSON and reads it afresh on each call, so nothing is converted or
 * rejected when the settings are loaded. A value that is missing or of an unexpected kind gives
 * the reader's default, an empty result or none, without an error. The undo setting is split
 * between two readers, one for double taps and one for key combinations, and at most one of them
 * gives a value.
 */
#include "SmartKeyboard/SmartKeyboardSettings.h"

#include "Foundation/CoreBridge/Interface.h"

using CoreBridge::Json;

// Anything but an object is swapped for an empty one, because the value() lookups below throw on
// other kinds of JSON.
SmartKeyboardSettings::SmartKeyboardSettings(Json json) : json_(json.is_object() ? std::move(json) : Json::object()) {}

SmartKeyboardSettings SmartKeyboardSettings::FromText(const QString& text) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so reads as the defaults.
  return SmartKeyboardSettings(Json::parse(text.toStdString(), nullptr, false));
}

QStringList SmartKeyboardSettings::Strings(const char* key) const {
  QStringList texts;
  const auto found = json_.find(key);
  if (found == json_.end() || !found->is_array()) return texts;
  for (const Json& member : *found) {
    if (member.is_string()) texts << QString::fromStdString(member.get<std::string>());
  }
  return texts;
}

// Nothing is coerced: a stored 1 or "true" is not a boolean and gives the fallback.
bool SmartKeyboardSettings::Truth(const char* key, bool fallback) const {
  const auto found = json_.find(key);
  return found != json_.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

Json SmartKeyboardSettings::Value(const char* key) const {
  const auto found = json_.find(key);
  return found != json_.end() ? *found : Json();
}

bool SmartKeyboardSettings::Enabled() const { return Truth("enabled", true); }
bool SmartKeyboardSettings::FixTypos() const { return Truth("fixTypos", true); }
bool SmartKeyboardSettings::FixTyposWithContext() const { return Truth("fixTyposWithContext", true); }
bool SmartKeyboardSettings::SwitchSystemLayout() const { return Truth("switchSystemLayout", true); }
bool SmartKeyboardSettings::OnEnterTab() const { return Truth("onEnterTab", false); }

QList<KeyboardTransformations::Pair> SmartKeyboardSettings::Transformations() const {
  return KeyboardTransformations::Pairs(json_);
}

// A missing or non-text kind counts as "doubleShift" and gives 0, but an unknown text gives none,
// as "combo" does. The pairs of names for 1 and 2 are two spellings of the same choice.
std::optional<int> SmartKeyboardSettings::UndoModifier() const {
  const auto undo = json_.find("undo");
  const std::string kind =
      undo != json_.end() && undo->is_object() && undo->value("kind", Json()).is_string() ? (*undo)["kind"].get<std::string>()
                                                                                           : "doubleShift";
  if (kind == "doubleShift") return 0;
  if (kind == "doublePrimary" || kind == "doubleCommand") return 1;
  if (kind == "doubleAlt" || kind == "doubleOption") return 2;
  return std::nullopt;
}

// The list's order must match the numbers UndoModifier returns: 2 picks "option", the name passed
// on for Alt. Numbers outside 0 to 2 give an empty text.
QString SmartKeyboardSettings::TwiceLabel(std::optional<int> modifier, const QString& twice) {
  static const QStringList names{QStringLiteral("shift"), QStringLiteral("control"), QStringLiteral("option")};
  if (!modifier || *modifier < 0 || *modifier >= names.size()) return {};
  const QString key = CoreBridge::ShortcutLabel({names[*modifier]}, QStringLiteral("windows"));
  return QString(twice).replace(QStringLiteral("{0}"), key);
}

// Each level is checked before the next is read, so a combo without a whole-number key code gives
// none. A code of 0 is still a value, so test for presence, not for truth.
std::optional<int> SmartKeyboardSettings::UndoComboKey() const {
  const auto undo = json_.find("undo");
  if (undo == json_.end() || !undo->is_object() || undo->value("kind", Json()) != "combo") return std::nullopt;
  const Json combo = undo->value("combo", Json());
  if (!combo.is_object() || !combo.value("keyCode", Json()).is_number_integer()) return std::nullopt;
  return combo["keyCode"].get<int>();
}

// Whole numbers are accepted too: a stored 1 reads as 1.0 seconds.
double SmartKeyboardSettings::DoubleTapSeconds() const {
  const auto found = json_.find("doubleTapSeconds");
  return found != json_.end() && found->is_number() ? found->get<double>() : 0.35;
}
