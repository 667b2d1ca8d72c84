#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// The user's stored edits of the built-in abbreviation lists, as sent: language code → texts.
struct RawEdits {
  std::map<std::string, std::vector<std::string>> added;
  std::map<std::string, std::vector<std::string>> removed;
};

// None when the value is not such a record (object, or array [added, removed]).
std::optional<RawEdits> read_raw_edits(const json::Value& value);

// The edits by language number, each text canonical and of 3 or 4 characters.
struct AbbreviationSets {
  std::map<std::uint8_t, std::set<std::string>> added;
  std::map<std::uint8_t, std::set<std::string>> removed;
};

// An absent or unreadable value reads as no edits.
AbbreviationSets layout_settings_from_json(const json::Value* value);

// Trimmed of white space and upper-cased (full case mapping).
std::string canonical_abbreviation(std::string_view text);

// A word of 3 or 4 capitals that the effective list of the language holds.
bool builtin_abbreviation_contains(std::uint8_t language, std::u32string_view word, const AbbreviationSets& sets);

// Capitals of an English word the engine accepts as meant: a frequent word, a four-letter lexicon word
// or a technical short word.
bool english_all_caps_abbreviation(std::uint8_t language, std::u32string_view chars);

// Three or four keys that are no abbreviation as typed but spell one in a layout of the other script.
bool short_word_abbreviation(const DecodedLayout& active, const std::vector<KeyCode>& keys,
                             const std::vector<const DecodedLayout*>& layouts, const AbbreviationSets& sets);

// One side of the stored edits in canonical form: {"en": [...], "ru": [...], "uk": [...]}.
json::Value normalize_abbreviation_settings(const std::map<std::string, std::vector<std::string>>* side);

json::Value abbreviation_check(const json::Value& request);

}  // namespace pelko::layout_fix
