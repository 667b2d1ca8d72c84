/*
 * Decides whether three or four letters count as an abbreviation of a language, and vets a new
 * entry for the user's list. Stored edits arrive as JSON, are folded into sets of upper-case words
 * per language, and then overlay the built-in lists: additions are looked up first, and removals
 * only hide built-in entries. The same list test serves keys as they are typed, which are re-read
 * in other layouts, and a new entry, whose letters are first turned back into keys. Set lookups
 * compare upper-case text, so a word has to be upper-cased before it is looked up or stored.
 */
#include "layout_fix/abbreviation/abbreviation.h"

#include <algorithm>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/record.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/tables.h"
#include "text/code_points.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// The most entries normalize_abbreviation_settings keeps for one language; those at the front of
// the list are dropped first.
constexpr std::size_t kept_edits = 300;

// A missing side is an empty map, but one unreadable list voids the whole side, so a caller never
// works with half of the stored edits.
std::optional<std::map<std::string, std::vector<std::string>>> read_side(const json::Value* value) {
  std::map<std::string, std::vector<std::string>> side;
  if (value == nullptr) return side;
  if (!value->is_object()) return std::nullopt;
  for (const auto& [code, texts] : value->items()) {
    const auto read = json::TextList{}.read(texts);
    if (!read) return std::nullopt;
    side[code] = *read;
  }
  return side;
}

// Counts code points, not bytes: "США" takes 6 bytes in UTF-8 but has 3 characters, and the length
// limits are meant in characters.
std::size_t char_count(std::string_view text) { return text::to_code_points(text).size(); }

bool all_alphabetic(std::string_view text) {
  const std::u32string chars = text::to_code_points(text);
  return std::all_of(chars.begin(), chars.end(), text::is_alphabetic);
}

bool set_holds(const std::map<std::uint8_t, std::set<std::string>>& sets, std::uint8_t language, const std::string& word) {
  const auto found = sets.find(language);
  return found != sets.end() && found->second.contains(word);
}

// Codes of no known language are skipped, not refused, so the remaining languages still load.
std::map<std::uint8_t, std::set<std::string>> collect_word_set(const std::map<std::string, std::vector<std::string>>& side) {
  std::map<std::uint8_t, std::set<std::string>> sets;
  for (const auto& [code, texts] : side) {
    const auto language = language_from_code(code);
    if (!language) continue;
    for (const auto& text : texts) {
      std::string word = canonical_abbreviation(text);
      // The length is taken after upper-casing, which can add letters: "groß" has four characters
      // but becomes "GROSS" with five and is dropped.
      const std::size_t count = char_count(word);
      if (count == 3 || count == 4) sets[*language].insert(std::move(word));
    }
  }
  return sets;
}

// A letter of the language: the apostrophe and hyphen forms count in every language.
bool is_language_letter(char32_t c, std::uint8_t language) {
  static constexpr std::u32string_view joiners = U"'-`\u02BC\u2010\u2011\u2018\u2019";
  // Indexed by language number, so the order must follow those numbers and a further language
  // needs its own slot; en, ru and uk return before this is read.
  static constexpr std::u32string_view extra_letters[] = {U"", U"", U"", U"äöüß", U"áéíñóúü",
                                                          U"àâæçéèêëîïôœùûüÿ", U"àèéìíîòóùú"};
  if (joiners.find(c) != std::u32string_view::npos) return true;
  if (language == en) return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  if (language == ru || language == uk) return c >= 0x400 && c <= 0x4FF && text::is_alphabetic(c);
  const char32_t lowered = lower_chars(c).front();
  return (lowered >= U'a' && lowered <= U'z') || extra_letters[language].find(lowered) != std::u32string_view::npos;
}

// The characters the keys type in the layout; none when one types nothing or no letter.
std::optional<std::u32string> keys_to_letters(const DecodedLayout& layout, const std::vector<KeyCode>& keys) {
  std::u32string letters;
  for (const auto& key : keys) {
    const auto c = layout_map_char(layout, key);
    // One key without a letter voids the whole reading, so a result holds exactly one letter per
    // key.
    if (!c || !is_letter(*c)) return std::nullopt;
    letters += *c;
  }
  return letters;
}

json::Value refusal(std::string_view reason) { return {{"ok", false}, {"reason", reason}}; }

}  // namespace

// An array may leave out trailing sides: [] means no edits and a single element means additions
// alone. If either side is unreadable, the whole record is.
std::optional<RawEdits> read_raw_edits(const json::Value& value) {
  const json::Value* added = nullptr;
  const json::Value* removed = nullptr;
  if (value.is_object()) {
    const json::Keys keys(value);
    added = keys.find("added");
    removed = keys.find("removed");
  } else if (value.is_array() && value.size() <= 2) {
    if (value.size() > 0) added = &value[0];
    if (value.size() > 1) removed = &value[1];
  } else {
    return std::nullopt;
  }
  auto added_side = read_side(added);
  auto removed_side = read_side(removed);
  if (!added_side || !removed_side) return std::nullopt;
  return RawEdits{std::move(*added_side), std::move(*removed_side)};
}

AbbreviationSets layout_settings_from_json(const json::Value* value) {
  if (value == nullptr) return {};
  const auto edits = read_raw_edits(*value);
  if (!edits) return {};
  return {collect_word_set(edits->added), collect_word_set(edits->removed)};
}

std::string canonical_abbreviation(std::string_view text) {
  return text::upper_case(text::trim(text, text::is_white_space));
}

// Case is settled before any list is read: mixed case fails, and all lower case passes for English
// alone, so "usa" is looked up as "USA" while "сша" is turned down.
bool builtin_abbreviation_contains(std::uint8_t language, std::u32string_view word, const AbbreviationSets& sets) {
  if (word.size() < 3 || word.size() > 4) return false;
  bool lower = false, upper = false;
  for (const char32_t c : word) {
    lower = lower || text::is_lowercase(c);
    upper = upper || text::is_uppercase(c);
  }
  if ((lower && upper) || (language != en && lower)) return false;
  const std::string canonical = text::upper_case(text::to_utf8(word));
  // Additions come before removals, so a word present in both sets still counts.
  if (set_holds(sets.added, language, canonical)) return true;
  // Languages numbered above uk have only the user's additions; this return keeps
  // abbreviation_list from being asked for them.
  if (language > uk) return false;
  const auto& list = abbreviation_list(language);
  return std::find(list.begin(), list.end(), canonical) != list.end() && !set_holds(sets.removed, language, canonical);
}

bool english_all_caps_abbreviation(std::uint8_t language, std::u32string_view chars) {
  if (language != en || !std::all_of(chars.begin(), chars.end(), is_upper_letter)) return false;
  const std::string low = text::to_utf8(lower_chars(chars));
  const auto found = frequency_lookup(en, low);
  if (found && !found->capitalised) return true;
  // The lexicon counts for four letters only. A three-letter word has to be frequent and not
  // marked capitalised, or be a technical short word.
  if (chars.size() == 4 && lexicon_contains(en, low)) return true;
  return is_technical_short_word(en, chars);
}

bool short_word_abbreviation(const DecodedLayout& active, const std::vector<KeyCode>& keys,
                             const std::vector<const DecodedLayout*>& layouts, const AbbreviationSets& sets) {
  if (keys.size() < 3 || keys.size() > 4) return false;
  const auto letters = keys_to_letters(active, keys);
  if (letters && builtin_abbreviation_contains(active.language, *letters, sets)) return false;
  // Being a word of the active language blocks only the looser English test in the loop; a listed
  // abbreviation in another layout still wins over it.
  bool known = false;
  if (letters) {
    const std::string low = text::to_utf8(lower_chars(*letters));
    known = frequency_lookup(active.language, low).has_value() || lexicon_contains(active.language, low);
  }
  for (const DecodedLayout* layout : layouts) {
    // Exactly one of the two layouts must be English: Russian keys are tried against English, but
    // not against Ukrainian.
    if (layout->language == active.language || (layout->language != en && active.language != en)) continue;
    const auto other = keys_to_letters(*layout, keys);
    if (!other) continue;
    if (builtin_abbreviation_contains(layout->language, *other, sets)) return true;
    if (!known && english_all_caps_abbreviation(layout->language, *other)) return true;
  }
  return false;
}

// The answer has a list for each language from en to uk, empty when the side is null or lacks that
// language. Other codes are dropped.
json::Value normalize_abbreviation_settings(const std::map<std::string, std::vector<std::string>>* side) {
  json::Value normalised = json::Value::object();
  for (std::uint8_t language = en; language <= uk; ++language) {
    const std::string code(language_code(language));
    std::vector<std::string> kept;
    if (side != nullptr) {
      if (const auto found = side->find(code); found != side->end()) {
        std::set<std::string> seen;
        // Walking from the end lets the last of several duplicates keep its place: ["usa", "NATO",
        // "USA"] is collected as USA, NATO and reversed to ["NATO", "USA"].
        for (auto entry = found->second.rbegin(); entry != found->second.rend(); ++entry) {
          std::string word = canonical_abbreviation(*entry);
          const std::size_t count = char_count(word);
          if ((count != 3 && count != 4) || !all_alphabetic(word) || !seen.insert(word).second) continue;
          kept.push_back(std::move(word));
        }
        std::reverse(kept.begin(), kept.end());
        // With 305 entries left, the first 5 go and the last 300 stay.
        if (kept.size() > kept_edits) kept.erase(kept.begin(), kept.end() - kept_edits);
      }
    }
    normalised[code] = kept;
  }
  return normalised;
}

// Malformed requests throw json::Refused, while a well-formed entry that can't be accepted gets ok
// false and a reason: "form", "duplicate", "clash" or "word".
json::Value abbreviation_check(const json::Value& request) {
  const json::Value record = record_object(request, {"language", "word", "layouts", "abbreviations", "replacing"}, 3);
  const json::Keys keys(record);
  const auto code = keys.required<json::Text>("language");
  const auto word = keys.required<json::Text>("word");
  const json::Value* layouts_value = keys.find("layouts");
  if (layouts_value == nullptr || !layouts_value->is_array()) throw json::Refused{};
  const auto replacing = keys.optional<json::Text>("replacing");
  const auto language = language_from_code(code);
  if (!language) throw json::Refused{};

  AbbreviationSets sets = layout_settings_from_json(keys.find("abbreviations"));
  const std::string canonical = canonical_abbreviation(word);
  const std::u32string chars = text::to_code_points(canonical);
  if (chars.size() < 3 || chars.size() > 4) return refusal("form");
  for (const char32_t c : chars) {
    if (!text::is_alphabetic(c) || !is_language_letter(c, *language)) return refusal("form");
  }
  // The entry being replaced must stop counting before the duplicate test, or saving it unchanged
  // would be refused. Erasing it covers a user's addition, and marking it removed covers a
  // built-in entry.
  if (replacing) {
    const std::string old = canonical_abbreviation(*replacing);
    sets.added[*language].erase(old);
    sets.removed[*language].insert(old);
  }
  if (builtin_abbreviation_contains(*language, chars, sets)) return refusal("duplicate");

  // An English entry is read in every other layout, German ones included.
  const auto layouts = layouts_from_json(*layouts_value, {}, LayoutLanguages::all);
  const auto own = std::find_if(layouts.begin(), layouts.end(), [&](const DecodedLayout& l) { return l.language == *language; });
  if (own == layouts.end()) throw json::Refused{};
  const auto alphabet = layout_alphabet(*own);
  std::vector<KeyCode> keys_typed;
  for (const char32_t c : chars) {
    const auto key = alphabet.find(c);
    // A letter the entry's own layout can't type could never be entered there, so it is a fault of
    // form.
    if (key == alphabet.end()) return refusal("form");
    keys_typed.push_back(key->second);
  }
  for (const auto& layout : layouts) {
    // Skips layouts on the same side as the entry: an English entry is read in the non-English
    // layouts, any other entry in the English ones.
    if ((*language == en) == (layout.language == en)) continue;
    const auto typed = keys_to_letters(layout, keys_typed);
    if (!typed) continue;
    const std::string reading = text::to_utf8(*typed);
    const std::string reading_code(language_code(layout.language));
    // The list is asked before the word table, so a reading found in both is reported as "clash".
    // Across layouts, the first one with a conflict gives the answer.
    if (builtin_abbreviation_contains(layout.language, *typed, sets)) {
      return {{"ok", false}, {"reason", "clash"}, {"language", reading_code}, {"reading", reading}};
    }
    if (frequency_lookup(layout.language, text::lower_case(reading))) {
      return {{"ok", false}, {"reason", "word"}, {"language", reading_code}, {"reading", reading}};
    }
  }
  return {{"ok", true}, {"word", canonical}};
}

}  // namespace pelko::layout_fix
