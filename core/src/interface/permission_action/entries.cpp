#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::permission_action {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view permissions[] = {"microphone", "speechRecognition", "audioCapture", "accessibility",
                                            "inputMonitoring"};
constexpr std::string_view actions[] = {"showSystemDialog", "openSystemSettings", "doNothing"};

// The user was sent to grant the permission this long ago and it is still missing: the system
// probably wants the program restarted.
constexpr double restart_suspicion_seconds = 10;

std::string_view row_state(std::string_view status, double seconds_since_return) {
  if (status == "notDetermined") return "notAsked";
  if (status == "granted") return "granted";
  return seconds_since_return >= restart_suspicion_seconds ? "needsRestart" : "denied";
}

std::string_view action(std::string_view permission, std::string_view status, bool prompted_this_session) {
  if (status == "granted") return "doNothing";
  if (status == "notDetermined") return permission == "audioCapture" ? "openSystemSettings" : "showSystemDialog";
  if (status == "denied" && (permission == "accessibility" || permission == "inputMonitoring")) {
    return prompted_this_session ? "openSystemSettings" : "showSystemDialog";
  }
  return "openSystemSettings";
}

Value row_state_answer(const Keys& keys) {
  const auto status = keys.required<json::Text>("status");
  const auto seconds = keys.required<json::Number>("secondsSinceReturn");
  return {{"state", row_state(status, seconds)}};
}

Value action_answer(const Keys& keys) {
  const auto permission = keys.required("permission", json::Enumerator{permissions});
  const auto status = keys.required<json::Text>("status");
  const bool prompted = keys.lenient<json::Truth>("promptedThisSession", false);
  return {{"action", action(permission, status, prompted)}};
}

Value action_constants_answer() {
  return {{"actions", languages::texts_to_json_array(actions)},
          {"permissions", languages::texts_to_json_array(permissions)}};
}

}  // namespace
}  // namespace pelko::permission_action

extern "C" {

char* pelko_permission_row_state(const char* request) {
  return pelko::json::answer_keys(request, pelko::permission_action::row_state_answer);
}

char* pelko_permission_action(const char* request) {
  return pelko::json::answer_keys(request, pelko::permission_action::action_answer);
}

char* pelko_permission_action_constants(const char*) {
  return pelko::json::answer_constant(pelko::permission_action::action_constants_answer);
}

}
