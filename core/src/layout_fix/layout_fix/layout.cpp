#include "layout_fix/layout_fix/layout.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/record.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

// Keys 0 to 47 of a keyboard whose host sent no positions; 0 marks a number without a key.
constexpr std::uint16_t fallback_key_positions[48] = {
    33, 34, 35, 36, 38, 37, 49, 50, 51, 52, 0,  53, 17, 18, 19, 20, 22, 21, 0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  28, 25, 23, 27, 24, 26, 0,  41, 39, 43, 40, 42, 44, 56, 58, 54, 55, 57};

// The text's one Unicode scalar value, or none when it has another count.
std::optional<char32_t> single_char(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t offset = 0;
  const char32_t c = text::next_code_point(text, offset);
  if (offset != text.size()) return std::nullopt;
  return c;
}

}  // namespace

std::optional<DecodedLayout> read_raw_layout(const json::Value& element, const KeyPositions& positions,
                                             LayoutLanguages languages) {
  json::Value storage;
  const json::Value* record = record_or_none(element, {"id", "language", "table"}, 3, storage);
  if (record == nullptr) return std::nullopt;
  const auto id = record->find("id");
  const auto code = record->find("language");
  const auto table = record->find("table");
  if (id == record->end() || code == record->end() || table == record->end()) return std::nullopt;
  if (!id->is_string() || !code->is_string() || !table->is_object()) return std::nullopt;
  for (const auto& [name, value] : table->items()) {
    if (!value.is_string()) return std::nullopt;
  }
  const auto language = language_from_code(code->get_ref<const std::string&>());
  if (!language) return std::nullopt;
  if (!is_layout_language(*language) && languages != LayoutLanguages::all) return std::nullopt;

  DecodedLayout layout{id->get<std::string>(), *language, {}, {}, positions};
  for (const auto& [name, value] : table->items()) {
    const auto key = parse_key_code(name);
    if (!key) continue;
    const auto& typed = value.get_ref<const std::string&>();
    if (typed.empty()) {
      layout.dead_keys.insert(*key);
    } else if (const auto c = single_char(typed)) {
      layout.key_chars[*key] = *c;
    }
  }
  return layout;
}

std::vector<DecodedLayout> layouts_from_json(const json::Value& layouts, const KeyPositions& positions,
                                             LayoutLanguages languages) {
  std::vector<DecodedLayout> decoded;
  if (!layouts.is_array()) return decoded;
  for (const auto& element : layouts) {
    if (auto layout = read_raw_layout(element, positions, languages)) decoded.push_back(std::move(*layout));
  }
  return decoded;
}

const DecodedLayout* layout_with_id(const std::vector<DecodedLayout>& layouts, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const DecodedLayout& l) { return l.id == *id; });
  return found == layouts.end() ? nullptr : &*found;
}

KeyPositions key_positions_from_json(const json::Value* positions) {
  KeyPositions read;
  if (positions == nullptr || !positions->is_object()) return read;
  for (const auto& [name, value] : positions->items()) {
    if (!value.is_string()) continue;
    const auto number = parse_bounded_unsigned(name, 0xFFFF);
    if (!number) continue;
    const std::string_view text = value.get_ref<const std::string&>();
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) continue;
    const auto row = parse_bounded_unsigned(text.substr(0, comma), 255);
    const auto column = parse_bounded_unsigned(text.substr(comma + 1), 255);
    if (!row || !column) continue;
    read[static_cast<std::uint16_t>(*number)] = {static_cast<std::uint8_t>(*row), static_cast<std::uint8_t>(*column)};
  }
  return read;
}

std::optional<char32_t> layout_map_char(const DecodedLayout& layout, const KeyCode& key) {
  if (const auto found = layout.key_chars.find(key); found != layout.key_chars.end()) return found->second;
  if (!key.shift || !key.caps_lock) return std::nullopt;
  const auto plain = layout.key_chars.find(KeyCode{key.number});
  if (plain == layout.key_chars.end()) return std::nullopt;
  if (is_letter(plain->second)) return plain->second;
  const auto shifted = layout.key_chars.find(KeyCode{key.number, true, false});
  if (shifted == layout.key_chars.end()) return std::nullopt;
  return shifted->second;
}

std::optional<std::u32string> layout_chars_of_keys(const DecodedLayout& layout, std::span<const KeyCode> keys) {
  std::u32string chars;
  chars.reserve(keys.size());
  for (const auto& key : keys) {
    const auto c = layout_map_char(layout, key);
    if (!c) return std::nullopt;
    chars += *c;
  }
  return chars;
}

std::uint16_t layout_key_position(const DecodedLayout& layout, std::uint16_t key_number) {
  if (const auto found = layout.key_positions.find(key_number); found != layout.key_positions.end()) {
    return static_cast<std::uint16_t>(found->second.first * 16 + found->second.second);
  }
  if (key_number < std::size(fallback_key_positions) && fallback_key_positions[key_number] != 0) {
    return fallback_key_positions[key_number];
  }
  return no_position;
}

std::vector<std::uint16_t> key_positions_of_chars(const DecodedLayout& layout, const std::vector<KeyCode>& keys) {
  std::vector<std::uint16_t> positions;
  positions.reserve(keys.size());
  for (const auto& key : keys) positions.push_back(layout_key_position(layout, key.number));
  return positions;
}

bool has_dead_key(const DecodedLayout& layout, const std::vector<KeyCode>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const KeyCode& key) { return layout.dead_keys.contains(key); });
}

std::vector<KeyCode> sorted_keys(const DecodedLayout& layout) {
  std::vector<KeyCode> keys;
  keys.reserve(layout.key_chars.size());
  for (const auto& [key, c] : layout.key_chars) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::unordered_map<char32_t, KeyCode> layout_alphabet(const DecodedLayout& layout) {
  std::vector<KeyCode> keys = sorted_keys(layout);
  std::stable_sort(keys.begin(), keys.end(), [](const KeyCode& a, const KeyCode& b) {
    return std::pair(a.caps_lock, a.shift) < std::pair(b.caps_lock, b.shift);
  });
  std::unordered_map<char32_t, KeyCode> alphabet;
  for (const auto& key : keys) {
    if (const auto c = layout_map_char(layout, key)) alphabet.try_emplace(*c, key);
  }
  return alphabet;
}

std::optional<std::vector<std::string>> key_descriptors_of_text(const DecodedLayout& layout, std::u32string_view text) {
  std::vector<std::string> descriptors;
  if (text.empty()) return descriptors;
  const auto alphabet = layout_alphabet(layout);
  descriptors.reserve(text.size());
  for (const char32_t c : text) {
    const auto key = alphabet.find(c);
    if (key == alphabet.end()) return std::nullopt;
    descriptors.push_back(key_code_text(key->second));
  }
  return descriptors;
}

char32_t convert_char_with_fallback(const DecodedLayout& candidate, const DecodedLayout& active, const KeyCode& key) {
  if (const auto c = layout_map_char(candidate, key); c && !is_word_char(*c) && !is_apostrophe(*c)) return *c;
  return layout_map_char(active, key).value_or(U' ');
}

std::optional<char32_t> key_to_char(const DecodedLayout& layout, const BoundaryKey& key) {
  switch (key.kind) {
    case BoundaryKey::Kind::tab: return U'\t';
    case BoundaryKey::Kind::enter: return U'\n';
    case BoundaryKey::Kind::key: break;
  }
  return layout_map_char(layout, key.key);
}

std::string typed_text_with_boundary(const DecodedLayout& candidate, const DecodedLayout& active,
                                     std::span<const KeyCode> before, std::u32string_view converted,
                                     std::span<const KeyCode> after, const std::optional<BoundaryKey>& boundary) {
  std::u32string text;
  text.reserve(before.size() + converted.size() + after.size() + 1);
  for (const auto& key : before) text += convert_char_with_fallback(candidate, active, key);
  text += converted;
  for (const auto& key : after) text += convert_char_with_fallback(candidate, active, key);
  if (boundary) {
    text += boundary->kind == BoundaryKey::Kind::key ? convert_char_with_fallback(candidate, active, boundary->key)
                                                     : *key_to_char(active, *boundary);
  }
  return text::to_utf8(text);
}

}  // namespace pelko::layout_fix
