#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "text/code_points.h"

namespace pelko::testing {

// Whole English, Russian and Ukrainian keyboards as the desktop host sends them: keys numbered by
// scan code, each with its plain and its shifted character, and where each key lies.
struct Keyboard {
  const char* id;
  const char* language;
  std::u32string_view plain;
  std::u32string_view shifted;
};

// The keys of the four rows and the space bar, in the order of the characters below.
inline constexpr int keyboard_scans[] = {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                         0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                                         0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2B,
                                         0x56, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x39};
inline constexpr int space_scan = 0x39;

inline constexpr Keyboard us_keyboard{"us", "en-US", U"`1234567890-=qwertyuiop[]asdfghjkl;'\\\\zxcvbnm,./ ",
                                      U"~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"||ZXCVBNM<>? "};
inline constexpr Keyboard ru_keyboard{"ru", "ru-RU", U"ё1234567890-=йцукенгшщзхъфывапролджэ\\/ячсмитьбю. ",
                                      U"Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/|ЯЧСМИТЬБЮ, "};
inline constexpr Keyboard uk_keyboard{"uk", "uk-UA", U"'1234567890-=йцукенгшщзхїфівапролджєґ/ячсмитьбю. ",
                                      U"~!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЇФІВАПРОЛДЖЄҐ|ЯЧСМИТЬБЮ, "};

inline std::string utf8_of(char32_t c) { return text::to_utf8(std::u32string(1, c)); }

inline json::Value keyboard_layout(const Keyboard& keyboard) {
  json::Value table = json::Value::object();
  for (std::size_t i = 0; i < std::size(keyboard_scans); ++i) {
    const std::string number = std::to_string(keyboard_scans[i]);
    table[number] = utf8_of(keyboard.plain[i]);
    table[number + "s"] = utf8_of(keyboard.shifted[i]);
  }
  return {{"id", keyboard.id}, {"language", keyboard.language}, {"table", table}, {"asciiCapable", keyboard.id == us_keyboard.id}};
}

inline json::Value keyboard_layouts() {
  return json::Value::array({keyboard_layout(us_keyboard), keyboard_layout(ru_keyboard), keyboard_layout(uk_keyboard)});
}

// Row 1 is the row of Q, column 1 its first letter.
inline json::Value keyboard_positions() {
  json::Value positions = json::Value::object();
  const auto put = [&](int scan, int row, int column) {
    positions[std::to_string(scan)] = std::to_string(row) + "," + std::to_string(column);
  };
  put(0x29, 0, 0);
  for (int i = 0; i < 12; ++i) put(0x02 + i, 0, i + 1);
  for (int i = 0; i < 12; ++i) put(0x10 + i, 1, i + 1);
  for (int i = 0; i < 11; ++i) put(0x1E + i, 2, i + 1);
  put(0x2B, 2, 12);
  put(0x56, 3, 0);
  for (int i = 0; i < 10; ++i) put(0x2C + i, 3, i + 1);
  put(space_scan, 4, 5);
  return positions;
}

// The key texts that type the text on the keyboard; none when a character has no key.
inline std::optional<std::vector<std::string>> keys_typing(std::u32string_view text, const Keyboard& keyboard) {
  std::vector<std::string> keys;
  for (const char32_t c : text) {
    if (const auto plain = keyboard.plain.find(c); plain != std::u32string_view::npos) {
      keys.push_back(std::to_string(keyboard_scans[plain]));
    } else if (const auto shifted = keyboard.shifted.find(c); shifted != std::u32string_view::npos) {
      keys.push_back(std::to_string(keyboard_scans[shifted]) + "s");
    } else {
      return std::nullopt;
    }
  }
  return keys;
}

inline std::vector<std::string> keys_typing(std::string_view utf8, const Keyboard& keyboard) {
  return keys_typing(text::to_code_points(utf8), keyboard).value_or(std::vector<std::string>{});
}

// A word request as the host sends it at a word end: the keys typed on the active layout, ended by
// a space, with all three keyboards installed and English paired with both Cyrillic languages.
inline json::Value word_request_for(const std::vector<std::string>& keys, const char* active) {
  json::Value key_texts = json::Value::array();
  for (const auto& key : keys) key_texts.push_back(key);
  return {{"keys", key_texts},
          {"boundary", std::to_string(space_scan)},
          {"active", active},
          {"layouts", keyboard_layouts()},
          {"pairs", json::Value::array({"en-ru", "en-uk"})},
          {"keyPositions", keyboard_positions()}};
}

}  // namespace pelko::testing
