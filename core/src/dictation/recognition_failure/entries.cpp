#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::recognition_failure {
namespace {

using json::Keys;
using json::Value;

// Why a dictation gave no text because the recogniser did not run, in the order the list gives:
// the model, the user's cancel, or the microphone (none found, access denied, or it would not open).
constexpr std::string_view reasons[] = {"loadFailed", "cancelled", "microphoneMissing", "microphoneDenied",
                                        "microphoneFailed"};
// The message the user sees for each reason; a cancelled run shows none.
constexpr const char* message_keys[] = {"hud.recognitionLoadFailed", nullptr, "menu.noMicrophone",
                                        "permissions.status.denied", "hud.microphoneFailed"};

Value failure_answer(const Keys& keys) {
  const char* message_key = message_keys[json::required_enumerator<std::size_t>(keys, "reason", reasons)];
  return {{"messageKey", message_key ? Value(message_key) : Value()}};
}

Value reasons_answer() { return {{"reasons", reasons}}; }

}  // namespace
}  // namespace pelko::recognition_failure

extern "C" {

char* pelko_recognition_failure(const char* request) {
  return pelko::json::answer_keys(request, pelko::recognition_failure::failure_answer);
}

char* pelko_recognition_failure_reasons(const char*) {
  return pelko::json::answer_constant(pelko::recognition_failure::reasons_answer);
}

}
