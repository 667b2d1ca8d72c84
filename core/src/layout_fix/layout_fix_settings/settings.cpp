/*
 * Builds a complete, cleaned settings object out of whatever was stored.
 * `layout_fix_settings_read` looks up each member and gives it to a small reader, which keeps a
 * usable value and otherwise falls back to a default, so one bad member does not spoil the others.
 * The default, decode and clamp handlers all go through that function and differ in their input
 * checks and in whether old application lists are migrated. Never-words and replacement rules have
 * cleaning functions of their own, which are also callable from outside.
 */
#include "layout_fix/layout_fix_settings/settings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "json/keys.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "text/code_points.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

using Texts = std::vector<std::string_view>;

const Texts sound_names = {"none",  "tink",   "blow", "pop",  "glass",  "funk",      "hero",  "frog",
                           "basso", "bottle", "purr", "ping", "submarine", "sosumi", "morse"};
const Texts undo_kinds = {"combo", "doubleShift", "doubleAlt", "doubleOption", "doublePrimary", "doubleCommand"};
const Texts pair_names = {"en-ru", "en-uk", "ru-uk"};

// Used when no list was stored. These are the 16 entries that remain of the former macOS default
// once its editors are taken out.
const Texts builtin_excluded_apps = {
    "com.apple.Terminal", "com.googlecode.iterm2", "dev.warp.Warp-Stable", "com.mitchellh.ghostty",
    "net.kovidgoyal.kitty", "org.alacritty", "com.parallels.desktop.console", "com.vmware.fusion", "com.utmapp.UTM",
    "com.microsoft.rdc.macos", "com.apple.ScreenSharing", "com.1password.1password", "com.agilebits.onepassword7",
    "com.bitwarden.desktop", "org.keepassxc.keepassxc", "com.apple.keychainaccess"};

// The order matters here: `is_code_editor` finds the editors by position, so inserting, removing
// or moving an entry shifts its ranges. The list must also stay as it was once stored, or
// `migrate_excluded_apps` no longer recognizes it.
const Texts former_mac_default = {
    "com.apple.Terminal", "com.googlecode.iterm2", "dev.warp.Warp-Stable", "com.mitchellh.ghostty",
    "net.kovidgoyal.kitty", "org.alacritty", "com.apple.dt.Xcode", "com.microsoft.VSCode",
    "com.todesktop.230313mzl4w4u92", "com.exafunction.windsurf", "dev.zed.Zed", "com.jetbrains.intellij",
    "com.jetbrains.intellij.ce", "com.jetbrains.pycharm", "com.jetbrains.pycharm.ce", "com.jetbrains.WebStorm",
    "com.jetbrains.goland", "com.jetbrains.CLion", "com.jetbrains.rider", "com.jetbrains.rubymine",
    "com.jetbrains.PhpStorm", "com.jetbrains.datagrip", "com.jetbrains.fleet", "com.google.android.studio",
    "com.sublimetext.4", "com.panic.Nova", "com.barebones.bbedit", "com.parallels.desktop.console",
    "com.vmware.fusion", "com.utmapp.UTM", "com.microsoft.rdc.macos", "com.apple.ScreenSharing",
    "com.1password.1password", "com.agilebits.onepassword7", "com.bitwarden.desktop", "org.keepassxc.keepassxc",
    "com.apple.keychainaccess"};

// Bound by the same rules of position and content as the list above.
const Texts former_windows_default = {
    "WindowsTerminal", "cmd", "powershell", "pwsh", "ConEmu64", "ConEmu", "mintty", "Code", "devenv", "idea64",
    "pycharm64", "webstorm64", "goland64", "clion64", "rider64", "rubymine64", "phpstorm64", "datagrip64", "fleet",
    "studio64", "sublime_text", "mstsc", "mRemoteNG", "RoyalTS", "AnyDesk", "TeamViewer", "RemoteDesktopManager",
    "KeePass", "KeePassXC", "1Password", "Bitwarden", "Dashlane", "LastPass", "NordPass", "RoboForm", "Keeper"};

constexpr std::size_t most_excluded_apps = 200;
constexpr std::size_t most_never_words = 500;
constexpr std::size_t longest_never_word = 64;

// The comparison is exact, so a name in another letter case is not found.
bool listed(const Texts& list, std::string_view text) { return std::find(list.begin(), list.end(), text) != list.end(); }

// The 21 editors of the former macOS default (its 7th to 27th entries) and the 14 of the former
// Windows default (its 8th to 21st).
bool is_code_editor(std::string_view app) {
  return std::find(former_mac_default.begin() + 6, former_mac_default.begin() + 27, app) != former_mac_default.begin() + 27 ||
         std::find(former_windows_default.begin() + 7, former_windows_default.begin() + 21, app) !=
             former_windows_default.begin() + 21;
}

// Order is ignored. Together with equal sizes and no duplicates in `apps`, this means that both
// lists hold the same entries.
bool holds_all(const std::vector<std::string>& apps, const Texts& list) {
  return std::all_of(list.begin(), list.end(), [&](std::string_view entry) {
    return std::find(apps.begin(), apps.end(), entry) != apps.end();
  });
}

// Only an untouched former default is changed: the macOS list shrinks from 37 entries to 16, the
// Windows one from 36 to 22. A list with a single application added or removed counts as the
// user's own and keeps its editors.
std::vector<std::string> migrate_excluded_apps(std::vector<std::string> apps) {
  const bool former = (apps.size() == former_mac_default.size() && holds_all(apps, former_mac_default)) ||
                      (apps.size() == former_windows_default.size() && holds_all(apps, former_windows_default));
  if (former) std::erase_if(apps, [](const std::string& app) { return is_code_editor(app); });
  return apps;
}

// Trimmed, de-duplicated and at most 200 texts; the built-in list for anything but an array.
std::vector<std::string> excluded_apps(const json::Value* value) {
  // An empty array is not replaced by the built-in list: it stands for excluding nothing.
  if (value == nullptr || !value->is_array()) return {builtin_excluded_apps.begin(), builtin_excluded_apps.end()};
  std::vector<std::string> apps;
  std::set<std::string> seen;
  for (const auto& element : *value) {
    // The limit counts kept texts, not elements, so blanks and duplicates use up no place. Once it
    // is reached, the later entries are dropped.
    if (!element.is_string() || apps.size() == most_excluded_apps) continue;
    std::string app(text::trim(element.get_ref<const std::string&>(), text::is_white_space));
    if (!app.empty() && seen.insert(app).second) apps.push_back(std::move(app));
  }
  return apps;
}

// Elements that are no text, and words that `trim_never_word` rejects, are left out one by one.
// Duplicates are found after trimming and lower-casing, so " Foo" and "foo" are the same word.
json::Value never_words(const json::Value* value) {
  std::vector<std::string> words;
  if (value != nullptr && value->is_array()) {
    for (const auto& element : *value) {
      if (!element.is_string()) continue;
      if (auto word = trim_never_word(element.get_ref<const std::string&>())) words.push_back(std::move(*word));
    }
  }
  // Each word keeps the place of its last occurrence.
  std::vector<std::string> kept;
  std::set<std::string> seen;
  // Walking backwards meets the last occurrence first: "a", "b", "a" is kept as "a", "b" and
  // reversed below to "b", "a".
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    if (seen.insert(*word).second) kept.push_back(std::move(*word));
  }
  // The cut must come before the reversal. `kept` still runs from last to first here, so the
  // earliest words go: of 503 different words, the first three are lost.
  if (kept.size() > most_never_words) kept.resize(most_never_words);
  std::reverse(kept.begin(), kept.end());
  return kept;
}

// Only the kind of value is checked; the members of the object pass through as they are.
json::Value combo(const json::Value* value) {
  return value != nullptr && value->is_object() ? *value : json::Value(nullptr);
}

json::Value truth(const json::Value* value, bool fallback) {
  return value != nullptr && value->is_boolean() ? *value : json::Value(fallback);
}

// An unknown text gets the fallback just as a missing one does.
json::Value listed_text(const json::Value* value, const Texts& choices, std::string_view fallback) {
  if (value != nullptr && value->is_string() && listed(choices, value->get_ref<const std::string&>())) return *value;
  return fallback;
}

// Inside an object the two members are judged separately, so an unknown kind becomes "doubleShift"
// while a valid combo next to it is kept.
json::Value undo(const json::Value* value) {
  if (value == nullptr || !value->is_object()) return {{"kind", "doubleShift"}, {"combo", nullptr}};
  const json::Keys keys(*value);
  return {{"kind", listed_text(keys.find("kind"), undo_kinds, "doubleShift")}, {"combo", combo(keys.find("combo"))}};
}

json::Value pairs(const json::Value* value) {
  // All pairs are the default only when no array is given. An array that is empty, or holds no
  // known pair, leaves no pairs enabled.
  if (value == nullptr || !value->is_array()) return {"en-ru", "en-uk", "ru-uk"};
  std::vector<std::string> kept;
  for (const auto& element : *value) {
    if (!element.is_string()) continue;
    const auto& pair = element.get_ref<const std::string&>();
    if (listed(pair_names, pair) && std::find(kept.begin(), kept.end(), pair) == kept.end()) kept.push_back(pair);
  }
  return kept;
}

json::Value abbreviations(const json::Value* value) {
  // Both lists depend on this one reading: if it yields nothing, each is normalized from null.
  const auto edits = value != nullptr ? read_raw_edits(*value) : std::nullopt;
  return {{"added", normalize_abbreviation_settings(edits ? &edits->added : nullptr)},
          {"removed", normalize_abbreviation_settings(edits ? &edits->removed : nullptr)}};
}

json::Value double_tap_seconds(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return 0.35;
  // Numbers out of range move to the nearer limit, so 0.05 becomes 0.2 and 2 becomes 0.6.
  return std::clamp(value->get<double>(), 0.2, 0.6);
}

// The answer is either the text "sentence" or a whole number from 1 to 5, so readers of this
// member must accept both kinds.
json::Value look_back(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return "sentence";
  // Rounding sends halves away from zero, so 2.5 gives 3. Clamping before the cast keeps a huge
  // number such as 1e300 within the integer range; it gives 5.
  return static_cast<std::int64_t>(std::clamp(std::round(value->get<double>()), 1.0, 5.0));
}

// Control characters are those below U+0020 and U+007F to U+009F. The flag lets through tab and
// line feed only; a carriage return still counts.
bool has_control(std::u32string_view text, bool tab_and_feed_allowed) {
  return std::any_of(text.begin(), text.end(), [&](char32_t c) {
    if (tab_and_feed_allowed && (c == U'\t' || c == U'\n')) return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
  });
}

}  // namespace

std::optional<std::string> trim_never_word(std::string_view word) {
  std::string lowered = text::lower_case(text::trim(word, text::is_white_space));
  // The limit is in code points of the lowered text, not bytes: 40 Cyrillic letters take 80 bytes
  // in UTF-8 and still fit.
  const std::size_t count = text::to_code_points(lowered).size();
  if (count == 0 || count > longest_never_word) return std::nullopt;
  return lowered;
}

// A rule that fails a check is skipped without affecting the rest, and the order of the kept rules
// is that of the input.
json::Value transformations_from_json(const json::Value* value) {
  json::Value rules = json::Value::array();
  if (value == nullptr || !value->is_array()) return rules;
  std::set<std::string> seen;
  for (const auto& element : *value) {
    // Counts the rules kept so far, so skipped elements do not use up the limit.
    if (rules.size() == 1000) break;
    if (!element.is_object()) continue;
    const auto from_value = element.find("from");
    const auto to_value = element.find("to");
    if (from_value == element.end() || to_value == element.end() || !from_value->is_string() || !to_value->is_string()) {
      continue;
    }
    // `from` is stored trimmed, while `to` keeps its outer spaces and is trimmed only to test for
    // blankness.
    const std::string from(text::trim(from_value->get_ref<const std::string&>(), text::is_white_space));
    const std::string& to = to_value->get_ref<const std::string&>();
    const std::u32string from_chars = text::to_code_points(from);
    const std::u32string to_chars = text::to_code_points(to);
    // `from` must be free of tabs and line feeds too, whereas `to` may span several lines.
    if (from_chars.empty() || from_chars.size() > 256 || has_control(from_chars, false)) continue;
    if (text::trim(to, text::is_white_space).empty() || to_chars.size() > 4096 || has_control(to_chars, true)) continue;
    // The first valid rule for a `from` wins. As `from == to` is tested before the insertion, a
    // rule "a" to "a" does not claim "a", and a later "a" to "b" is still kept.
    if (from == to || !seen.insert(from).second) continue;
    rules.push_back({{"from", from}, {"to", to}});
  }
  return rules;
}

json::Value layout_fix_settings_read(const json::Value* stored, SettingsRead mode) {
  // A named object, so that it lives as long as `keys`, which is built from it when nothing usable
  // was stored.
  const json::Value empty = json::Value::object();
  const json::Keys keys(stored != nullptr && stored->is_object() ? *stored : empty);
  auto apps = excluded_apps(keys.find("excludedApps"));
  // Runs after the cleaning, since the comparison with the former defaults relies on trimmed
  // entries without duplicates. Clamping skips it, so a list set to equal a former default stays
  // whole.
  if (mode == SettingsRead::decode && !apps.empty()) apps = migrate_excluded_apps(std::move(apps));
  // Members not named here are dropped, and `skipLayouts` comes out empty whatever was stored.
  return {
      {"enabled", truth(keys.find("enabled"), true)},
      {"toggleCombo", combo(keys.find("toggleCombo"))},
      {"convertSelectionCombo", combo(keys.find("convertSelectionCombo"))},
      {"undo", undo(keys.find("undo"))},
      {"pairs", pairs(keys.find("pairs"))},
      {"skipLayouts", json::Value::array()},
      {"switchSystemLayout", truth(keys.find("switchSystemLayout"), true)},
      {"fixTypos", truth(keys.find("fixTypos"), true)},
      {"fixTyposWithContext", truth(keys.find("fixTyposWithContext"), true)},
      {"onEnterTab", truth(keys.find("onEnterTab"), false)},
      {"sound", truth(keys.find("sound"), false)},
      {"correctionSound", listed_text(keys.find("correctionSound"), sound_names, "tink")},
      {"typoCorrectionSound", listed_text(keys.find("typoCorrectionSound"), sound_names, "pop")},
      {"excludedApps", apps},
      {"neverWords", never_words(keys.find("neverWords"))},
      {"abbreviations", abbreviations(keys.find("abbreviations"))},
      {"transformations", transformations_from_json(keys.find("transformations"))},
      {"doubleTapSeconds", double_tap_seconds(keys.find("doubleTapSeconds"))},
      {"lookBack", look_back(keys.find("lookBack"))},
  };
}

// The caller can supply the excluded applications in "defaultExcludedApps"; they are cleaned like
// a stored list. If that is missing or no array, the built-in list stands.
json::Value settings_default(const json::Value& request) {
  json::Value settings = layout_fix_settings_read(nullptr, SettingsRead::clamp);
  const json::Value* defaults = request.is_object() ? json::Keys(request).find("defaultExcludedApps") : nullptr;
  settings["excludedApps"] = excluded_apps(defaults);
  return settings;
}

// Anything but an object decodes to the defaults, whereas clamping and encoding refuse it.
json::Value settings_decode(const json::Value& request) {
  return layout_fix_settings_read(request.is_object() ? &request : nullptr, SettingsRead::decode);
}

json::Value settings_clamp(const json::Value& request) {
  if (!request.is_object()) throw json::Refused{};
  return layout_fix_settings_read(&request, SettingsRead::clamp);
}

// The object is returned as given: limits and fallbacks are applied by decoding and clamping, not
// here.
json::Value settings_encode(const json::Value& request) {
  if (!request.is_object()) throw json::Refused{};
  return request;
}

json::Value never_word_trim(const json::Value& request) {
  const auto word = json::Keys(request).required<json::Text>("word");
  const auto trimmed = trim_never_word(word);
  // A word that is blank or too long answers null, which differs from refusing the request.
  return {{"word", trimmed ? json::Value(*trimmed) : json::Value(nullptr)}};
}

}  // namespace pelko::layout_fix
