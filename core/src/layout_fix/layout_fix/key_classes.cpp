#include "layout_fix/layout_fix/key_classes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {
namespace {

// The letters whose keys do not end a word for the typo pass, by language number.
constexpr std::u32string_view language_alphabet[] = {
    U"abcdefghijklmnopqrstuvwxyz",
    U"",
    U"",
    U"abcdefghijklmnopqrstuvwxyzäöüß",
    U"abcdefghijklmnopqrstuvwxyzáéíñóúü",
    U"abcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ",
    U"abcdefghijklmnopqrstuvwxyzàèéìíîòóùú",
};

bool is_digit_kind(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'_' || is_numeric(c); }

json::Value key_texts(const std::vector<KeyCode>& keys) {
  json::Value texts = json::Value::array();
  for (const auto& key : keys) texts.push_back(key_code_text(key));
  return texts;
}

}  // namespace

std::optional<KeyClass> key_class_across_layouts(const std::vector<const DecodedLayout*>& layouts, const KeyCode& key) {
  bool letter = false, symbol = false, digit = false;
  for (const DecodedLayout* layout : layouts) {
    const auto c = layout_map_char(*layout, key);
    if (!c) return std::nullopt;
    if (is_apostrophe(*c)) {
      letter = symbol = true;
    } else if (is_letter(*c)) {
      letter = true;
    } else if (is_digit_kind(*c)) {
      digit = true;
    } else {
      symbol = true;
    }
  }
  if (digit || !symbol) return KeyClass::word;
  return letter ? KeyClass::ambiguous : KeyClass::boundary;
}

std::vector<KeyCode> typo_boundary_keys(const DecodedLayout& layout) {
  std::vector<KeyCode> keys;
  for (const auto& key : sorted_keys(layout)) {
    if (key.shift || key.caps_lock) continue;
    const auto c = layout_map_char(layout, key);
    if (!c) continue;
    const char32_t lowered = lower_chars(*c).front();
    if (language_alphabet[layout.language].find(lowered) == std::u32string_view::npos) keys.push_back(key);
  }
  return keys;
}

LookBack look_back_from_json(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return {};
  const double number = value->get<double>();
  if (!std::isfinite(number)) return {};
  return {static_cast<std::size_t>(std::clamp(std::round(number), 1.0, 5.0)), false};
}

json::Value key_classes_for_layouts(const json::Value& request) {
  const json::Value record = record_object(request, {"layouts", "pairs", "lookBack"}, 2);
  const json::Keys keys(record);
  const json::Value* layouts_value = keys.find("layouts");
  if (layouts_value == nullptr || !layouts_value->is_array()) throw json::Refused{};
  const auto pairs = language_pairs_from_layouts(keys.required<json::TextList>("pairs"));
  if (!pairs) throw json::Refused{};

  const auto layouts = layouts_from_json(*layouts_value, {}, LayoutLanguages::layout_rules);
  const auto pair_layouts = layouts_in_pairs(layouts, *pairs);
  std::set<KeyCode> collected;
  for (const DecodedLayout* layout : pair_layouts) {
    for (const auto& [key, c] : layout->key_chars) collected.insert(key);
  }
  std::vector<KeyCode> boundary, ambiguous;
  for (const auto& key : collected) {
    const auto kind = key_class_across_layouts(pair_layouts, key);
    if (kind == KeyClass::boundary) boundary.push_back(key);
    if (kind == KeyClass::ambiguous) ambiguous.push_back(key);
  }

  json::Value typo_layouts = json::Value::object();
  for (const auto& layout : layouts_from_json(*layouts_value, {}, LayoutLanguages::all)) {
    if (layout.language >= de) typo_layouts[layout.id] = {{"boundary", key_texts(typo_boundary_keys(layout))}};
  }
  json::Value typo_languages = json::Value::array();
  for (const auto code : language_codes) typo_languages.push_back(code);

  return {{"ambiguous", key_texts(ambiguous)},
          {"boundary", key_texts(boundary)},
          {"historyLimit", look_back_from_json(keys.find("lookBack")).limit},
          {"typoLanguages", std::move(typo_languages)},
          {"typoLayouts", std::move(typo_layouts)}};
}

}  // namespace pelko::layout_fix
