#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::bug_report {

// The longest text field of a report, in UTF-16 code units.
inline constexpr std::size_t text_max_units = 5000;


// The longest prefix of whole characters that fits `text_max_units` UTF-16 units.
std::string clip_text_units(std::string_view text);

// Trims the Unicode White_Space characters at both ends.
std::string_view trim_white_space(std::string_view text);

// An optional text field: absent or null gives none, another kind refuses the request. Clipped
// as it is, or trimmed first (then an empty text gives none).
std::optional<std::string> clipped_text_field(const json::Keys& keys, std::string_view key);
std::optional<std::string> trimmed_text_field(const json::Keys& keys, std::string_view key);

// A version text reduced to ASCII letters, digits, space and . + - _ ( ), at most `limit` kept
// characters, trimmed; "unknown" when nothing is left.
std::string keep_allowed_characters(std::string_view text, std::size_t limit);

// An e-mail address to keep, none when the text is blank, bad when it is not an address.
struct EmailCheck {
  bool bad = false;
  std::optional<std::string> address;
};
EmailCheck check_email_address(std::string_view text);

// A primary tag of 2 or 3 ASCII letters and at most two subtags of 2 to 8 letters or digits,
// split at "-" or "_".
bool is_language_tag(std::string_view text);

// A component's name (limit 60) or version (limit 120) reduced to the allowed characters, "/" and
// ":" as spaces and "@" as " v", runs of white space as one space; none when nothing is left.
std::optional<std::string> clean_component_text(std::string_view text, std::size_t limit);

// The cleaned "components" list (at most 40); none when absent, null or empty after cleaning. A
// value that is not a list of {"name", "version"} texts refuses the request.
std::optional<json::Value> decode_components(const json::Value* value);

// The answer that refuses a report or a screenshot: {"messageArgs", "messageKey", "refusal"}.
json::Value bug_report_refusal(std::string_view refusal);

}  // namespace pelko::bug_report
