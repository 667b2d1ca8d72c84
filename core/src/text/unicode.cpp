#include "text/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <stdexcept>

#include "text/utf8.h"

namespace pelko::text {
namespace {

constexpr char32_t capital_i_with_dot = U'\u0130';

using MapUtf8 = void (*)(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, MapUtf8 map) {
  std::string mapped;
  icu::StringByteSink<std::string> sink(&mapped, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  map("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
  if (U_FAILURE(status)) throw std::runtime_error("case mapping failed");
  return mapped;
}

}  // namespace

bool is_white_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }

bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

bool is_alphanumeric(char32_t c) {
  return is_alphabetic(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

// Per character the full lower-casing equals the simple mapping except for U+0130 (to "i̇") and a
// capital sigma, which depends on its neighbours; texts holding either take the whole-text mapping.
std::string lower_case(std::string_view text) {
  // No character's own lower case takes more than twice its bytes; words fit the stack buffer.
  char small[64];
  std::string large;
  char* begin = small;
  if (text.size() * 2 > sizeof small) {
    large.resize(text.size() * 2);
    begin = large.data();
  }
  char* out = begin;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = next_code_point(text, offset);
    if (c == capital_i_with_dot || c == U'\u03A3') return map_case(text, icu::CaseMap::utf8ToLower);
    out = write_utf8(out, lower_case_key(c));
  }
  if (large.empty()) return std::string(begin, out);
  large.resize(static_cast<std::size_t>(out - begin));
  return large;
}

std::string upper_case(std::string_view text) { return map_case(text, icu::CaseMap::utf8ToUpper); }

char32_t lower_case_key(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
  // The basic Cyrillic block, the other script most texts here are in, maps by fixed offsets.
  if (c >= 0x0400 && c <= 0x045F) return c < 0x0410 ? c + 0x50 : c < 0x0430 ? c + 0x20 : c;
  if (c == capital_i_with_dot) return c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

void append_lower_case(std::string& out, char32_t c) {
  if (c == capital_i_with_dot) {
    out += "i\u0307";
    return;
  }
  append_utf8(out, lower_case_key(c));
}

}  // namespace pelko::text
