/*
 * Exposes the checks on refined text as JSON requests: protected words, script counts, the match
 * with a target language and the message for a fallback reason. The counts that
 * script_profile_answer returns have the shape that script_matches_answer takes as "counts", so a
 * caller can profile a text first and then test it against a target. Requests that cannot be
 * judged are refused by throwing json::Refused.
 */
#include "hover_subtitles/hover_refiner/scripts.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::hover_refiner {
namespace {

using json::Keys;
using json::Value;

Value looks_protected_answer(const Keys& keys) {
  return {{"looksProtected", looks_protected(keys.required<json::Text>("value"))}};
}

Value script_profile_answer(const Keys& keys) {
  auto profile = script_profile(keys.required<json::Text>("text"));
  Value counts = Value::object();
  for (const auto& [script, count] : profile.counts) counts[script] = count;
  return {{"counts", std::move(counts)}, {"hanText", std::move(profile.han_text)}};
}

Value script_matches_answer(const Keys& keys) {
  const Value* counts = keys.find("counts");
  if (counts == nullptr) throw json::Refused{};
  const auto target = keys.required<json::Text>("target");
  // Both evidence flags fall back to false, so a Chinese target whose text has letters matches
  // only when the caller states that there is no evidence of the other form.
  const auto matches = script_counts_match_target(*counts, target, keys.lenient<json::Truth>("hasNoTraditionalEvidence", false),
                                                  keys.lenient<json::Truth>("hasNoSimplifiedEvidence", false));
  // No result means that the target code is unknown. That is refused, so it cannot be mistaken for
  // a text in the wrong script.
  if (!matches) throw json::Refused{};
  return {{"matches", *matches}};
}

Value message_key_answer(const Keys& keys) {
  return {{"key", refinement_message_key(keys.required<json::Text>("fallback"))}};
}

}  // namespace
}  // namespace pelko::hover_refiner

extern "C" {

char* pelko_hover_refiner_looks_protected(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_refiner::looks_protected_answer);
}

char* pelko_hover_refiner_script_profile(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_refiner::script_profile_answer);
}

char* pelko_hover_refiner_script_matches(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_refiner::script_matches_answer);
}

char* pelko_hover_refinement_message_key(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_refiner::message_key_answer);
}

}
