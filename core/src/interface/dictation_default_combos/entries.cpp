/*
 * Serves the default hotkeys for a fixed set of actions, and the lists of system and key names.
 * One table row holds the keys and modifiers of both systems, so the requested system only picks
 * which pair of columns is sent; the actions and their order are the same for both.
 */
#include <cstdint>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::dictation_default_combos {
namespace {

using json::Keys;
using json::Value;

struct DefaultCombo {
  std::string_view action;
  std::string_view windows_key;
  // A sum of the modifier bits listed below: 6 is 2 + 4, Alt with Control.
  std::uint64_t windows_modifiers;
  std::string_view macos_key;
  std::uint64_t macos_modifiers;
};

// Modifier bits: 1 the Windows key, 2 Alt, 4 Control, 8 Shift.
constexpr DefaultCombo defaults[] = {
    {"plainDictation", "d", 6, "space", 2},     {"translatedDictation", "t", 6, "space", 6},
    {"copyLastDictation", "v", 6, "v", 5},      {"promptDictation", "p", 6, "p", 3},
    {"meeting", "m", 6, "m", 9},
};

constexpr std::string_view systems[] = {"macos", "windows"};
// Kept apart from the defaults table: it also holds s, which no default uses, and a new default
// key does not appear here by itself.
constexpr std::string_view key_names[] = {"space", "v", "p", "s", "t", "d", "m"};

Value hotkey_defaults_answer(const Keys& keys) {
  const bool windows = keys.required("system", json::Enumerator{systems}) == "windows";
  Value actions = Value::array();
  for (const auto& combo : defaults) {
    actions.push_back({{"action", combo.action},
                       {"key", windows ? combo.windows_key : combo.macos_key},
                       {"modifiers", windows ? combo.windows_modifiers : combo.macos_modifiers}});
  }
  return {{"actions", std::move(actions)}};
}

Value key_systems_answer() {
  return {{"keyNames", languages::texts_to_json_array(key_names)}, {"systems", languages::texts_to_json_array(systems)}};
}

}  // namespace
}  // namespace pelko::dictation_default_combos

extern "C" {

char* pelko_hotkey_defaults(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_default_combos::hotkey_defaults_answer);
}

char* pelko_key_systems(const char*) {
  return pelko::json::answer_constant(pelko::dictation_default_combos::key_systems_answer);
}

}
