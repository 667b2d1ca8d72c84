#include "interface/shortcut_label/labels.h"

#include <algorithm>
#include <vector>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::shortcut_label {
namespace {

struct DisplayName {
  std::string_view key;
  std::string_view mac;
  std::string_view windows;
};

constexpr DisplayName display_names[] = {
    {"control", "\u2303", "Ctrl"}, {"option", "\u2325", "Alt"},  {"shift", "\u21E7", "Shift"},
    {"command", "\u2318", "Ctrl"}, {"win", "", "Win"},           {"enter", "\u23CE", "Enter"},
    {"escape", "Esc", "Esc"},      {"space", "Space", "Space"},
};

bool is_modifier(std::string_view key) {
  return std::find(modifier_order.begin(), modifier_order.end(), key) != modifier_order.end();
}

// The number after "f" of a function key, 1 to 24: digits with at most one leading plus sign,
// not starting with the digit 0.
std::optional<int> function_key_number(std::string_view rest) {
  if (rest.empty() || rest.front() == '0') return std::nullopt;
  if (rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  int number = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
    if (number > 24) return std::nullopt;
  }
  if (number < 1) return std::nullopt;
  return number;
}

// The part a key that is not a modifier contributes to a label.
std::optional<std::string> key_part(const std::string& key, std::string_view platform) {
  if (const auto name = key_display_name(key, platform)) return std::string(*name);
  if (key.empty()) return std::nullopt;
  if (key.front() == 'f') {
    if (const auto number = function_key_number(std::string_view(key).substr(1))) {
      return "F" + std::to_string(*number);
    }
  }
  std::size_t end = 0;
  const char32_t c = text::next_code_point(key, end);
  if (end != key.size() || !text::is_alphanumeric(c)) return std::nullopt;
  return text::upper_case(key);
}

}  // namespace

std::optional<std::string_view> key_display_name(std::string_view key, std::string_view platform) {
  for (const auto& row : display_names) {
    if (row.key != key) continue;
    // Escape and space read the same everywhere, even on a platform nobody named.
    if (key == "escape" || key == "space") return row.windows;
    const std::string_view name = platform == "mac" ? row.mac : platform == "windows" ? row.windows : "";
    if (name.empty()) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

std::span<const std::string> named_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> list = {"enter", "escape", "space"};
    for (int number = 1; number <= 24; ++number) list.push_back("f" + std::to_string(number));
    return list;
  }();
  return keys;
}

std::vector<std::string_view> platform_modifiers(std::string_view platform) {
  std::vector<std::string_view> list;
  for (const auto modifier : modifier_order) {
    if (key_display_name(modifier, platform)) list.push_back(modifier);
  }
  return list;
}

std::optional<std::string> shortcut_label(std::span<const std::string> keys, std::string_view platform, Style style) {
  std::vector<std::string> parts;
  for (const auto modifier : modifier_order) {
    if (std::find(keys.begin(), keys.end(), modifier) == keys.end()) continue;
    const auto name = key_display_name(modifier, platform);
    if (!name) return std::nullopt;
    parts.emplace_back(*name);
  }
  for (const auto& key : keys) {
    if (is_modifier(key)) continue;
    auto part = key_part(key, platform);
    if (!part) return std::nullopt;
    parts.push_back(std::move(*part));
  }
  if (parts.empty()) return std::nullopt;
  const std::string_view separator = style == Style::spelled ? " + " : platform == "windows" ? "+" : "";
  std::string label = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) label.append(separator).append(parts[i]);
  return label;
}

}  // namespace pelko::shortcut_label
