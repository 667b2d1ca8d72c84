/*
 * Checks what a hunter typed before it is sent: a reply or me-too, a nickname, or the text for a
 * similar-report search. Each check trims its texts first and returns them in the form to send.
 * Input that breaks a limit of the first two gives a refusal object for display, while an unknown
 * message kind throws json::Refused. Lengths are counted in UTF-16 units against the limits of
 * status.h.
 */
#include "services/hunt/validation.h"

#include <string>

#include "services/bug_report/text_rules.h"
#include "services/hunt/status.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::hunt {
namespace {

using bug_report::trim_white_space;
using text::utf16_length;
using json::Keys;
using json::Value;

// A refusal carries no "ok" member. A nickname of two units gives the refusal "nicknameTooShort",
// the key "hunt.refusal.nicknameTooShort" and {"limit": 3} as arguments.
Value hunt_refusal_answer(std::string_view refusal, Value args = Value::object()) {
  return {{"messageArgs", std::move(args)}, {"messageKey", "hunt.refusal." + std::string(refusal)}, {"refusal", refusal}};
}

Value limit(std::size_t value) { return {{"limit", value}}; }

// The trimmed text under the key; absent or null reads as the empty text.
std::string trimmed(const Keys& keys, std::string_view key) {
  return std::string(trim_white_space(keys.optional<json::Text>(key, "")));
}

bool nickname_character(char32_t c) { return text::is_alphanumeric(c) || c == ' ' || c == '-' || c == '.' || c == '_'; }

}  // namespace

Value hunt_message_check(const Keys& keys) {
  const auto kind = keys.required<json::Text>("kind");
  if (kind != "message" && kind != "meToo") throw json::Refused{};
  const std::string body = trimmed(keys, "body");
  const auto screenshots = keys.optional<json::Unsigned>("screenshots", 0);
  const auto app_text = trimmed(keys, "appVersion");
  const auto os_text = trimmed(keys, "osVersion");
  // The order of the checks decides which refusal is given: four screenshots with an overlong body
  // report the screenshots.
  if (screenshots > screenshot_max_count) return hunt_refusal_answer("tooManyScreenshots", limit(screenshot_max_count));
  if (utf16_length(body) > message_max_units) return hunt_refusal_answer("messageTooLong", limit(message_max_units));
  if (kind == "message") {
    // Screenshots alone make a valid message. A me-too skips this test and may have neither body
    // nor screenshots.
    if (body.empty() && screenshots == 0) return hunt_refusal_answer("emptyMessage");
    return {{"body", body}, {"ok", true}};
  }
  const std::string app_version = bug_report::keep_allowed_characters(app_text, 50);
  const std::string os_version = bug_report::keep_allowed_characters(os_text, 100);
  // Only a me-too needs both versions; the test runs on the filtered texts, the same ones that go
  // into the answer.
  if (app_version == "unknown" || os_version == "unknown") return hunt_refusal_answer("missingVersions");
  return {{"appVersion", app_version}, {"body", body}, {"ok", true}, {"osVersion", os_version}};
}

Value hunt_nickname(const Keys& keys) {
  const std::string nickname = trimmed(keys, "nickname");
  // Must come before the length check, so that a field of blanks removes the nickname instead of
  // being refused as too short.
  if (nickname.empty()) return {{"nickname", nullptr}, {"ok", true}};
  for (std::size_t offset = 0; offset < nickname.size();) {
    // next_code_point moves offset forward itself, which is why the loop header has no step.
    if (!nickname_character(text::next_code_point(nickname, offset))) return hunt_refusal_answer("nicknameBadCharacters");
  }
  // A character outside the basic plane counts as two units. Both bounds are inclusive: 3 and 24
  // pass.
  const std::size_t units = utf16_length(nickname);
  if (units < nickname_min_units) return hunt_refusal_answer("nicknameTooShort", limit(nickname_min_units));
  if (units > nickname_max_units) return hunt_refusal_answer("nicknameTooLong", limit(nickname_max_units));
  return {{"nickname", nickname}, {"ok", true}};
}

Value hunt_similar_query(const Keys& keys) {
  const std::string text = trimmed(keys, "text");
  // The trimmed text is measured, so blanks around 11 units do not lift it to the required 12.
  if (utf16_length(text) < similar_min_units) return {{"ask", false}, {"q", nullptr}};
  return {{"ask", true}, {"q", text}};
}

}  // namespace pelko::hunt
