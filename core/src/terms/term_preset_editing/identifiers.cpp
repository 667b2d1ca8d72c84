/*
 * Decides which characters and lengths a preset identifier may have, and draws a short suffix from
 * a seed. Text is checked by code point, the seed byte by byte.
 */
#include "terms/term_preset_editing/identifiers.h"

#include "terms/term_presets/active_terms.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::term_preset_editing {
namespace {

bool is_ascii_alphanumeric(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool is_identifier_character(char32_t c) {
  // Below U+0080 only the explicit list counts; the Unicode test is for the rest.
  return is_ascii_alphanumeric(c) || c == '_' || (c > 0x7F && text::is_alphanumeric(c));
}

bool is_safe_identifier(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    if (!is_identifier_character(c) && c != '-') return false;
    // Counts code points rather than bytes, so 64 Cyrillic letters pass although they take 128
    // bytes.
    if (++characters > static_cast<std::size_t>(term_presets::maximum_identifier_length)) return false;
  }
  return characters > 0;
}

std::string seed_suffix(std::string_view seed) {
  std::string suffix;
  for (const char c : seed) {
    // Counts kept characters, not those read: "3F2A-9C" gives "3f2a9c".
    if (suffix.size() == 8) break;
    if (is_ascii_alphanumeric(static_cast<unsigned char>(c))) suffix += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return suffix;
}

}  // namespace pelko::term_preset_editing
