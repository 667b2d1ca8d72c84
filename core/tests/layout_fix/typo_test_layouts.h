#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::testing {

// A US keyboard in the key numbering whose letter-area places the engine knows without a
// key-position table: plain keys type the lower-case letter, Shift the capital.
inline json::Value us_typo_layout() {
  static const std::pair<const char*, const char*> keys[] = {
      {"a", "0"},  {"s", "1"},  {"d", "2"},  {"f", "3"},  {"h", "4"},  {"g", "5"},  {"z", "6"},  {"x", "7"},
      {"c", "8"},  {"v", "9"},  {"b", "11"}, {"q", "12"}, {"w", "13"}, {"e", "14"}, {"r", "15"}, {"y", "16"},
      {"t", "17"}, {"o", "31"}, {"u", "32"}, {"i", "34"}, {"p", "35"}, {"l", "37"}, {"j", "38"}, {"k", "40"},
      {"n", "45"}, {"m", "46"}};
  json::Value table = json::Value::object();
  for (const auto& [letter, key] : keys) {
    table[key] = letter;
    table[std::string(key) + "s"] = std::string(1, static_cast<char>(letter[0] - 'a' + 'A'));
  }
  table["39"] = "'";
  table["41s"] = ":";
  table["19"] = "2";
  table["19s"] = "@";
  table["47"] = ".";
  table["49"] = " ";
  table["18"] = "1";
  return {{"id", "us"}, {"language", "en-US"}, {"table", table}};
}

// The key codes that type a text on `us_typo_layout`.
inline json::Value us_keys(std::string_view text) {
  json::Value keys = json::Value::array();
  const json::Value table = us_typo_layout()["table"];
  for (const char c : text) {
    for (const auto& [key, value] : table.items()) {
      if (value == std::string(1, c)) {
        keys.push_back(key);
        break;
      }
    }
  }
  return keys;
}

}  // namespace pelko::testing
