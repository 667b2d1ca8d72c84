#include "dictation/dictation_microphone/choice.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_microphone {
namespace {

using json::Keys;
using json::Value;

Value microphone_answer(const Keys& keys) {
  // Identifiers that are not texts never match, so they are left out.
  const auto available = keys.required<json::LenientTextList>("availableUIDs");
  const MicrophoneChoice choice = choose_microphone(keys.lenient<json::Text>("preferred", ""), available);
  return {{"resolvedUID", choice.resolved ? Value(*choice.resolved) : Value()}, {"fellBack", choice.fell_back}};
}

}  // namespace
}  // namespace pelko::dictation_microphone

extern "C" char* pelko_dictation_microphone(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_microphone::microphone_answer);
}
