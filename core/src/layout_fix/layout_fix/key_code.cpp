#include "layout_fix/layout_fix/key_code.h"

namespace pelko::layout_fix {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits at the start of `text`, at most `max`; `used` tells how many bytes they took.
std::optional<std::uint32_t> leading_number(std::string_view text, std::uint32_t max, std::size_t& used) {
  std::uint64_t value = 0;
  used = 0;
  while (used < text.size() && is_digit(text[used])) {
    value = value * 10 + static_cast<std::uint64_t>(text[used] - '0');
    if (value > max) return std::nullopt;
    ++used;
  }
  if (used == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<KeyCode> parse_key_code(std::string_view text) {
  std::size_t used = 0;
  const auto number = leading_number(text, 0xFFFF, used);
  if (!number) return std::nullopt;
  const std::string_view suffix = text.substr(used);
  KeyCode key{static_cast<std::uint16_t>(*number)};
  if (suffix == "s") {
    key.shift = true;
  } else if (suffix == "c") {
    key.caps_lock = true;
  } else if (suffix == "sc") {
    key.shift = key.caps_lock = true;
  } else if (!suffix.empty()) {
    return std::nullopt;
  }
  return key;
}

std::string key_code_text(const KeyCode& key) {
  std::string text = std::to_string(key.number);
  if (key.shift) text += 's';
  if (key.caps_lock) text += 'c';
  return text;
}

std::optional<std::uint32_t> parse_bounded_unsigned(std::string_view text, std::uint32_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::size_t used = 0;
  const auto number = leading_number(text, max, used);
  if (!number || used != text.size()) return std::nullopt;
  return number;
}

std::optional<BoundaryKey> parse_boundary_key(std::string_view text) {
  if (text == "tab") return BoundaryKey{BoundaryKey::Kind::tab, {}};
  if (text == "enter") return BoundaryKey{BoundaryKey::Kind::enter, {}};
  const auto key = parse_key_code(text);
  if (!key) return std::nullopt;
  return BoundaryKey{BoundaryKey::Kind::key, *key};
}

}  // namespace pelko::layout_fix
