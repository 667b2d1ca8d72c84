/*
 * Turns the reason a translation failed into what is shown for it: a message key, a reason key and
 * one suggested action. failure_answer starts from the bare reason, then lets the direction and
 * the sourceIsSelected flag replace the message and the action. The second entry point answers the
 * list of reason names. The enumerators, their names and their keys are parallel lists, so a new
 * reason must be put at the same position in all three.
 */
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::translation_failure {
namespace {

using json::Keys;
using json::Value;

enum class Reason { no_direct_route, unsupported, failed, download_refused, download_timed_out, cancelled };

constexpr std::string_view reasons[] = {"noDirectRoute",   "unsupported",      "failed",
                                        "downloadRefused", "downloadTimedOut", "cancelled"};
// The key that names each reason alone; a cancelled translation shows nothing.
constexpr const char* reason_keys[] = {"translation.failed.noRoute",         "translation.failed.unsupported",
                                       "translation.failed.temporary",       "translation.failed.downloadRefused",
                                       "translation.failed.downloadTimedOut", nullptr};

bool worth_retrying(Reason reason) {
  return reason == Reason::failed || reason == Reason::download_refused || reason == Reason::download_timed_out;
}

Value text_or_null(const char* text) { return text ? Value(text) : Value(); }

Value failure_answer(const Keys& keys) {
  const auto reason = json::required_enumerator<Reason>(keys, "reason", reasons);
  const Value* given = keys.find("direction");
  // A direction that is not an object counts as absent and is answered as null, which leaves the
  // message at the bare reason's key.
  const bool has_direction = given != nullptr && given->is_object();
  const bool source_is_selected = keys.lenient<json::Truth>("sourceIsSelected", true);
  const bool can_download = keys.lenient<json::Truth>("canDownload", false);
  const bool original_inserted = keys.lenient<json::Truth>("originalInserted", false);
  const char* reason_key = reason_keys[static_cast<std::size_t>(reason)];

  std::string_view action = worth_retrying(reason) ? "retry" : "none";
  Value message_key = text_or_null(reason_key);
  Value reason_key_value = text_or_null(reason_key);
  if (reason == Reason::cancelled) {
    action = "none";
  } else if (has_direction && !source_is_selected) {
    // The missing language outranks a retry here. For "failed" the action is "add" and reasonKey
    // is null, yet worthRetrying is still true, because that field follows the reason alone.
    action = "add";
    message_key = original_inserted ? "translation.failed.foreignInserted" : "translation.failed.foreignPreserved";
    reason_key_value = nullptr;
  } else if (has_direction) {
    message_key = original_inserted ? "translation.failed.originalInserted" : "translation.failed.originalPreserved";
    // A download replaces a retry but never a "none": "unsupported" keeps "none" even when
    // canDownload is true.
    if (worth_retrying(reason) && can_download) action = "download";
  }
  return {{"action", action},
          {"direction", has_direction ? *given : Value()},
          {"messageKey", std::move(message_key)},
          {"reasonKey", std::move(reason_key_value)},
          {"worthRetrying", worth_retrying(reason)}};
}

Value reasons_answer() { return {{"reasons", reasons}}; }

}  // namespace
}  // namespace pelko::translation_failure

extern "C" {

char* pelko_translation_failure(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_failure::failure_answer);
}

char* pelko_translation_failure_reasons(const char*) {
  return pelko::json::answer_constant(pelko::translation_failure::reasons_answer);
}

}
