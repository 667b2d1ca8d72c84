/*
 * Cleans and checks the texts of a bug report. The field readers fetch an optional text from the
 * request's keys, then trim or clip it; decode_components sends each name and version through
 * clean_component_text; bug_report_refusal turns a refusal name into an answer. Where characters
 * beyond ASCII matter, the text is walked with text::next_code_point, which also moves the offset
 * forward, so those loops have no step of their own. Nothing is kept between calls.
 */
#include "services/bug_report/text_rules.h"

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::bug_report {
namespace {

bool is_ascii_alphanumeric(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The characters a version or component text may keep.
bool is_allowed(char32_t c) {
  return is_ascii_alphanumeric(c) || c == ' ' || c == '.' || c == '+' || c == '-' || c == '_' || c == '(' || c == ')';
}

constexpr std::size_t max_components = 40;

}  // namespace


std::string clip_text_units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    // A code point above 0xFFFF takes two UTF-16 units. With 4999 units counted, such a character
    // brings the sum to 5001, so the cut falls at its first byte and the result keeps 4999 units,
    // never half a character.
    units += text::next_code_point(text, offset) > 0xFFFF ? 2 : 1;
    if (units > text_max_units) return std::string(text.substr(0, start));
  }
  return std::string(text);
}

std::string_view trim_white_space(std::string_view text) { return text::trim(text, text::is_white_space); }

std::optional<std::string> clipped_text_field(const json::Keys& keys, std::string_view key) {
  const auto text = keys.optional<json::Text>(key);
  if (!text) return std::nullopt;
  return clip_text_units(*text);
}

std::optional<std::string> trimmed_text_field(const json::Keys& keys, std::string_view key) {
  const auto text = keys.optional<json::Text>(key);
  if (!text) return std::nullopt;
  // Trimming comes before clipping, so white space at the front does not use up the unit limit.
  const std::string_view trimmed = trim_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return clip_text_units(trimmed);
}

std::string keep_allowed_characters(std::string_view text, std::size_t limit) {
  std::string kept;
  // The limit counts kept characters before the trim, so the result can be shorter: "1.2 beta"
  // with limit 4 keeps "1.2 " and gives "1.2". Kept characters are all ASCII, which makes the byte
  // size a character count and the cast to char lossless.
  for (std::size_t offset = 0; offset < text.size() && kept.size() < limit;) {
    const char32_t c = text::next_code_point(text, offset);
    if (is_allowed(c)) kept += static_cast<char>(c);
  }
  const std::string_view trimmed = trim_white_space(kept);
  return trimmed.empty() ? "unknown" : std::string(trimmed);
}

EmailCheck check_email_address(std::string_view text) {
  const std::string_view address = trim_white_space(text);
  // Blank text is not an error: it gives bad = false and no address, so a caller must look at both
  // members.
  if (address.empty()) return {};
  const EmailCheck bad{true, std::nullopt};
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0) return bad;
  const std::string_view domain = address.substr(at + 1);
  if (domain.empty() || domain.find('@') != std::string_view::npos || domain.find('.') == std::string_view::npos ||
      domain.front() == '.') {
    return bad;
  }
  // The size is in bytes, so a character outside ASCII counts more than once.
  if (address.back() == '.' || address.size() > 254) return bad;
  for (std::size_t offset = 0; offset < address.size();) {
    if (text::is_white_space(text::next_code_point(address, offset))) return bad;
  }
  return {false, std::string(address)};
}

bool is_language_tag(std::string_view text) {
  std::size_t pieces = 0;
  std::size_t start = 0;
  while (true) {
    // Without a further separator the search gives npos, and the minimum turns that into the
    // text's end, which marks the last piece. "zh-Hans" yields "zh" and "Hans". Empty text and a
    // trailing separator, as in "en-", yield an empty piece and fail the length check.
    const std::size_t end = std::min(text.find_first_of("-_", start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    const bool primary = pieces == 0;
    if (piece.size() < 2 || piece.size() > (primary ? 3u : 8u)) return false;
    for (const char c : piece) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (!letter && (primary || !(c >= '0' && c <= '9'))) return false;
    }
    if (++pieces > 3) return false;
    if (end == text.size()) return true;
    start = end + 1;
  }
}

std::optional<std::string> clean_component_text(std::string_view text, std::size_t limit) {
  std::string mapped;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    if (c == '/' || c == ':') mapped += ' ';
    else if (c == '@') mapped += " v";
    else if (is_allowed(c)) mapped += static_cast<char>(c);
  }
  // Only spaces are left as white space: every other one was dropped above.
  std::string collapsed;
  // The limit applies after runs of spaces are collapsed, so dropped spaces do not count. A space
  // at the front is skipped because nothing has been collected yet; one at the end is left to the
  // trim below.
  for (std::size_t i = 0; i < mapped.size() && collapsed.size() < limit; ++i) {
    if (mapped[i] == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += mapped[i];
  }
  const std::string_view trimmed = trim_white_space(collapsed);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<json::Value> decode_components(const json::Value* value) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_array()) throw json::Refused{};
  json::Value components = json::Value::array();
  for (const json::Value& element : *value) {
    // The cap counts kept components, not elements read. Once 40 are kept the rest is not looked
    // at, so a malformed element there no longer refuses the request.
    if (components.size() == max_components) break;
    if (!element.is_object()) throw json::Refused{};
    const json::Keys keys(element);
    const auto name = clean_component_text(keys.required<json::Text>("name"), 60);
    const auto version = clean_component_text(keys.required<json::Text>("version"), 120);
    // A component whose name or version has nothing left after cleaning is dropped, while the
    // others stay.
    if (name && version) components.push_back({{"name", *name}, {"version", *version}});
  }
  if (components.empty()) return std::nullopt;
  return components;
}

json::Value bug_report_refusal(std::string_view refusal) {
  const bool has_limit = refusal == "screenshotTooLarge" || refusal == "tooManyScreenshots";
  return {{"messageArgs", has_limit ? json::Value{{"limit", 3}} : json::Value::object()},
          {"messageKey", "bugReport.error." + std::string(refusal)},
          {"refusal", refusal}};
}

}  // namespace pelko::bug_report
