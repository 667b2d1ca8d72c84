#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/key_code.h"

namespace pelko::layout_fix {

// Key number → (row, column) of the host's keyboard.
using KeyPositions = std::unordered_map<std::uint16_t, std::pair<std::uint8_t, std::uint8_t>>;

// row × 16 + column; this value for a key without a known position.
inline constexpr std::uint16_t no_position = 0xFFFF;

struct DecodedLayout {
  std::string id;
  std::uint8_t language = 0;
  std::unordered_map<KeyCode, char32_t, KeyCodeHash> key_chars;
  std::unordered_set<KeyCode, KeyCodeHash> dead_keys;
  KeyPositions key_positions;
};

// Which layouts a request's `layouts` array decodes to.
enum class LayoutLanguages { layout_rules, all };

// The elements that decode, in order; English, Russian and Ukrainian only unless all are asked for.
std::vector<DecodedLayout> layouts_from_json(const json::Value& layouts, const KeyPositions& positions,
                                             LayoutLanguages languages);

std::optional<DecodedLayout> read_raw_layout(const json::Value& element, const KeyPositions& positions,
                                             LayoutLanguages languages);

// The first layout with the id; none without an id or such a layout.
const DecodedLayout* layout_with_id(const std::vector<DecodedLayout>& layouts, const std::optional<std::string>& id);

// The `keyPositions` object: member "65" with value "2,1" puts key 65 at row 2, column 1.
KeyPositions key_positions_from_json(const json::Value* positions);

// The character the key types; Shift with Caps Lock falls back to the plain key on a letter.
std::optional<char32_t> layout_map_char(const DecodedLayout& layout, const KeyCode& key);

// What the keys type in the layout; none when one of them types nothing.
std::optional<std::u32string> layout_chars_of_keys(const DecodedLayout& layout, std::span<const KeyCode> keys);

std::uint16_t layout_key_position(const DecodedLayout& layout, std::uint16_t key_number);

std::vector<std::uint16_t> key_positions_of_chars(const DecodedLayout& layout, const std::vector<KeyCode>& keys);

bool has_dead_key(const DecodedLayout& layout, const std::vector<KeyCode>& keys);

// Character → the key that types it: plain keys before Shift before Caps Lock, then lower numbers.
std::unordered_map<char32_t, KeyCode> layout_alphabet(const DecodedLayout& layout);

// The key code texts that type the text in the layout, one per character; none when one character
// has no key there (never a partial list).
std::optional<std::vector<std::string>> key_descriptors_of_text(const DecodedLayout& layout, std::u32string_view text);

// How a key outside a converted word shows in the converted text: punctuation stays punctuation.
char32_t convert_char_with_fallback(const DecodedLayout& candidate, const DecodedLayout& active, const KeyCode& key);

// Tab and Enter type a tab and a line feed, any other key its character.
std::optional<char32_t> key_to_char(const DecodedLayout& layout, const BoundaryKey& key);

// A word re-typed in the candidate layout: the keys around the converted part and the boundary keep
// their punctuation by the fallback rule.
std::string typed_text_with_boundary(const DecodedLayout& candidate, const DecodedLayout& active,
                                     std::span<const KeyCode> before, std::u32string_view converted,
                                     std::span<const KeyCode> after, const std::optional<BoundaryKey>& boundary);

// The layout's keys in key-list order.
std::vector<KeyCode> sorted_keys(const DecodedLayout& layout);

}  // namespace pelko::layout_fix
