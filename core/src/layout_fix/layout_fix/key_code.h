#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::layout_fix {

// One physical key with its modifier state, written "65", "65s", "65c" or "65sc".
struct KeyCode {
  std::uint16_t number = 0;
  bool shift = false;
  bool caps_lock = false;

  bool operator==(const KeyCode&) const = default;
  // Key lists run by key number, then without Shift before with it, then without Caps Lock first.
  auto operator<=>(const KeyCode&) const = default;

  // Bits 0-15 the number, 16-23 Shift, 24-31 Caps Lock.
  std::uint32_t packed() const {
    return number | (static_cast<std::uint32_t>(shift) << 16) | (static_cast<std::uint32_t>(caps_lock) << 24);
  }
  static KeyCode unpacked(std::uint32_t packed) {
    return {static_cast<std::uint16_t>(packed & 0xFFFF), ((packed >> 16) & 0xFF) != 0, ((packed >> 24) & 0xFF) != 0};
  }
};

struct KeyCodeHash {
  std::size_t operator()(const KeyCode& key) const { return key.packed(); }
};

// Digits (leading zeros allowed, at most 65535), then nothing, "s", "c" or "sc".
std::optional<KeyCode> parse_key_code(std::string_view text);

std::string key_code_text(const KeyCode& key);

// The key that ended a word: an ordinary key, or Tab or Enter (sent as "tab" and "enter").
struct BoundaryKey {
  enum class Kind : std::uint8_t { key, tab, enter };
  Kind kind = Kind::key;
  KeyCode key;
};

std::optional<BoundaryKey> parse_boundary_key(std::string_view text);

// Decimal digits after an optional '+', at most `max`; none for anything else.
std::optional<std::uint32_t> parse_bounded_unsigned(std::string_view text, std::uint32_t max);

}  // namespace pelko::layout_fix
