/*
 * Answers the C entry point for voice punctuation. A request without "commands" gets the built-in
 * list; a given list is used exactly as sent, without adding built-in commands it lacks, and one
 * that does not decode refuses the request.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/voice/punctuation.h"

namespace pelko::voice {
namespace {

using json::Keys;
using json::Value;

Value punctuation_apply_answer(const Keys& keys) {
  const std::string text = keys.required<json::Text>("text");
  const Value* stored = keys.find("commands");
  if (stored == nullptr) return {{"text", apply_default_voice_punctuation(text)}};
  const auto commands = decode_voice_commands(*stored);
  if (!commands) throw json::Refused{};
  return {{"text", apply_voice_punctuation(text, *commands)}};
}

}  // namespace
}  // namespace pelko::voice

extern "C" char* pelko_voice_punctuation_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::voice::punctuation_apply_answer);
}
