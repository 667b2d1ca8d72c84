/*
 * Builds the JSON body of a report from the request's keys. bug_report_json checks the mode and
 * the time, then hands the keys to one of three builders, for bugs, plain feedback or dictation.
 * Malformed requests raise json::Refused, while a bad email or unacceptable screenshots come back
 * as a named refusal. Only the bug builder accepts screenshots, and it answers with their part
 * names beside the body.
 */
#include "services/bug_report/body.h"

#include <string>

#include "json/writer.h"
#include "services/bug_report/attachments.h"
#include "services/bug_report/text_rules.h"

namespace pelko::bug_report {
namespace {

using json::Keys;
using json::Value;

enum class Mode { bug, feature, keyboard, dictation, dictation_translate };
// In the same order as the enumerators of Mode, since name_of turns the enumerator back into the
// name written to the body.
constexpr std::string_view mode_names[] = {"bug", "feature", "keyboard", "dictation", "dictationTranslate"};
constexpr std::string_view categories[] = {"broken", "inconvenient", "ugly", "text"};
// Fields that belong to dictation reports; a bug report holding a non-null value for one of them
// is refused.
constexpr std::string_view dictation_fields[] = {"recognized",  "recognizedExpected", "translated", "translatedExpected",
                                                 "targetLanguage", "sourceLanguage"};

// A JSON object written with its keys in the order they are added, as the report service reads it.
class OrderedObject {
 public:
  void add(std::string_view key, const Value& value) {
    // A size of 1 means that only the opening brace is there, so the first pair gets no comma
    // before it.
    text_ += text_.size() == 1 ? "" : ",";
    text_ += json::write(Value(key)) + ":" + json::write(value);
  }
  // An empty optional leaves the key out altogether instead of writing null.
  void add_present(std::string_view key, const std::optional<Value>& value) {
    if (value) add(key, *value);
  }
  std::string close() { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

struct Versions {
  std::string app;
  std::string os;
};

// A missing version becomes an empty text and does not refuse the request, so both keys are
// written in all modes.
Versions read_versions(const Keys& keys) {
  return {keep_allowed_characters(keys.optional<json::Text>("appVersion").value_or(""), 50),
          keep_allowed_characters(keys.optional<json::Text>("osVersion").value_or(""), 100)};
}

// A required text that must not be blank; trimmed and clipped.
std::string required_text(const Keys& keys, std::string_view key) {
  auto text = trimmed_text_field(keys, key);
  if (!text) throw json::Refused{};
  return *text;
}

std::optional<Value> as_value(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Value(*text);
}

Value bug_answer(const Keys& keys, std::uint64_t sent_at) {
  const std::string category = keys.required("category", json::Enumerator{categories});
  for (const std::string_view field : dictation_fields) {
    const Value* value = keys.find(field);
    if (value != nullptr && !value->is_null()) throw json::Refused{};
  }
  const std::string context = required_text(keys, "context");
  const std::string problem = required_text(keys, "problemDescription");
  const auto expected = trimmed_text_field(keys, "expected");
  // Exactly the "broken" category carries an expected text: "broken" without one is refused, and
  // so is "ugly" with one.
  if (expected.has_value() != (category == "broken")) throw json::Refused{};
  const EmailCheck email = check_email_address(keys.optional<json::Text>("email").value_or(""));
  // Returned before the screenshots are decoded, so a bad email is reported even when their list
  // is malformed.
  if (email.bad) return bug_report_refusal("badEmail");
  const auto screenshots = decode_screenshots(keys.find("screenshots"));
  const Versions versions = read_versions(keys);
  const auto components = decode_components(keys.find("components"));

  OrderedObject body;
  body.add("mode", "bug");
  body.add("category", category);
  body.add("context", context);
  body.add("problemDescription", problem);
  body.add_present("expected", as_value(expected));
  body.add("appVersion", versions.app);
  body.add("osVersion", versions.os);
  body.add_present("components", components);
  body.add_present("email", as_value(email.address));
  body.add("sentAt", sent_at);
  std::string text = body.close();
  // Measures the finished JSON, with its keys and escapes, so it has to follow close().
  if (const auto refusal = check_screenshots(screenshots, text.size())) return bug_report_refusal(*refusal);
  return {{"json", std::move(text)}, {"screenshotParts", screenshot_parts(screenshots.size())}};
}

// Reads no email or components, so such keys in the request have no effect on the body.
Value feedback_answer(const Keys& keys, std::string_view mode, std::uint64_t sent_at) {
  const std::string problem = required_text(keys, "problemDescription");
  const Versions versions = read_versions(keys);
  OrderedObject body;
  body.add("mode", mode);
  body.add("problemDescription", problem);
  body.add("appVersion", versions.app);
  body.add("osVersion", versions.os);
  body.add("sentAt", sent_at);
  return {{"json", body.close()}};
}

Value dictation_answer(const Keys& keys, std::string_view mode, std::uint64_t sent_at) {
  Value body = {{"mode", mode}, {"sentAt", sent_at}};
  const auto recognized = clipped_text_field(keys, "recognized").value_or("");
  body["recognized"] = recognized;
  // Without a correction the expected text repeats the recognized one, so the body has both keys.
  // The translated pair below works the same way.
  body["recognizedExpected"] = clipped_text_field(keys, "recognizedExpected").value_or(recognized);
  const EmailCheck email = check_email_address(keys.optional<json::Text>("email").value_or(""));
  if (email.bad) return bug_report_refusal("badEmail");
  if (email.address) body["email"] = *email.address;
  const Versions versions = read_versions(keys);
  body["appVersion"] = versions.app;
  body["osVersion"] = versions.os;
  const auto source = keys.optional<json::Text>("sourceLanguage");
  // A malformed source language is dropped and the report still goes on, whereas a malformed
  // target language refuses the request.
  if (source && is_language_tag(*source)) body["sourceLanguage"] = *source;
  if (mode == "dictationTranslate") {
    const auto target = keys.required<json::Text>("targetLanguage");
    if (!is_language_tag(target)) throw json::Refused{};
    body["targetLanguage"] = target;
    const auto translated = clipped_text_field(keys, "translated").value_or("");
    body["translated"] = translated;
    body["translatedExpected"] = clipped_text_field(keys, "translatedExpected").value_or(translated);
  }
  // Optional here: without a description the key is left out, while the other two builders refuse
  // the request.
  if (const auto problem = trimmed_text_field(keys, "problemDescription")) body["problemDescription"] = *problem;
  if (auto components = decode_components(keys.find("components"))) body["components"] = std::move(*components);
  return {{"json", json::write(body)}};
}

}  // namespace

Value bug_report_json(const Keys& keys) {
  const auto mode = json::required_enumerator<Mode>(keys, "mode", mode_names);
  const auto sent_at = keys.required<json::Unsigned>("sentAt");
  if (sent_at < 1) throw json::Refused{};
  if (mode == Mode::bug) return bug_answer(keys, sent_at);
  // Decoding also checks the shape: an absent, null or empty list passes, and a malformed one is
  // refused just like one with entries.
  if (!decode_screenshots(keys.find("screenshots")).empty()) throw json::Refused{};
  const std::string_view name = json::name_of(mode_names, mode);
  if (mode == Mode::feature || mode == Mode::keyboard) return feedback_answer(keys, name, sent_at);
  return dictation_answer(keys, name, sent_at);
}

}  // namespace pelko::bug_report
