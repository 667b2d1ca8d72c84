/*
 * Exposes the bug report rules as C functions that take a request text and give back an answer
 * text. A request goes through json::answer_keys to a function that reads typed keys, calls one
 * rule from the included headers and names the fields of the answer. The constants read nothing
 * from a request, so they go through answer_constant. No state is kept between calls.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "services/bug_report/attachments.h"
#include "services/bug_report/body.h"
#include "services/bug_report/outcome.h"
#include "services/bug_report/text_rules.h"

namespace pelko::bug_report {
namespace {

using json::Keys;
using json::Value;

Value constants_answer() {
  return {{"audioMaxBytes", audio_max_bytes},
          {"bodyMaxBytes", body_max_bytes},
          {"categories", {"broken", "inconvenient", "ugly", "text"}},
          {"keepAudioSeconds", 600.0},
          {"m4aBitRate", 96000},
          {"screenshotMaxBytes", screenshot_max_bytes},
          {"screenshotMaxCount", screenshot_max_count},
          {"screenshotParts", screenshot_parts(screenshot_max_count)},
          {"screenshotTypes", {"image/png", "image/jpeg"}},
          {"textMaxUnits", text_max_units}};
}

// A refused screenshot is still a normal answer, with its message key, and not a thrown refusal.
// Without "attached" the count is 0, so the picture is checked as the first one.
Value screenshot_check_answer(const Keys& keys) {
  const Screenshot screenshot{keys.required<json::Unsigned>("bytes"), keys.required<json::Text>("type")};
  const auto refusal = screenshot_refusal(screenshot, keys.optional<json::Unsigned>("attached", 0));
  if (refusal) return bug_report_refusal(*refusal);
  return {{"ok", true}};
}

Value audio_choice_answer(const Keys& keys) {
  const auto wav_bytes = keys.required<json::Unsigned>("wavBytes");
  // No default here: a missing size reaches audio_choice as an empty optional, which stays
  // distinct from a size of 0.
  const auto m4a_bytes = keys.optional<json::Unsigned>("m4aBytes");
  return {{"choice", audio_choice(wav_bytes, m4a_bytes, keys.optional<json::Truth>("encodeFailed", false))}};
}

Value outcome_answer(const Keys& keys) {
  const auto status = keys.required<json::Unsigned>("status");
  // Statuses must fit 16 bits: 65535 still gets an outcome, 65536 refuses the request.
  if (status > 65535) throw json::Refused{};
  const auto error = keys.optional<json::Text>("error", "");
  const auto fields = keys.optional<json::TextList>("fields", {});
  const std::string_view outcome = report_outcome(status, error, fields);
  // Only "sent" has no message. A status of 413 gives "tooLarge" and the key
  // "bugReport.error.tooLarge", so a new outcome name also needs a text under that key.
  return {{"messageKey", outcome == "sent" ? Value(nullptr) : Value("bugReport.error." + std::string(outcome))},
          {"outcome", outcome}};
}

}  // namespace
}  // namespace pelko::bug_report

extern "C" {

char* pelko_bug_report_constants(const char*) {
  return pelko::json::answer_constant(pelko::bug_report::constants_answer);
}

char* pelko_bug_report_screenshot_check(const char* request) {
  return pelko::json::answer_keys(request, pelko::bug_report::screenshot_check_answer);
}

char* pelko_bug_report_audio_choice(const char* request) {
  return pelko::json::answer_keys(request, pelko::bug_report::audio_choice_answer);
}

char* pelko_bug_report_json(const char* request) {
  return pelko::json::answer_keys(request, pelko::bug_report::bug_report_json);
}

char* pelko_bug_report_outcome(const char* request) {
  return pelko::json::answer_keys(request, pelko::bug_report::outcome_answer);
}

}
