/*
 * Serves phrase arbitration over JSON for a caller that keeps the state itself. Each request
 * carries the whole state and one action; the state is read, changed by the arbitration code and
 * sent back whole, beside the decision and the finalize window flag. Nothing is kept here between
 * calls, so the next request has to carry the state that was returned.
 */
#include <optional>
#include <string_view>

#include "json/entry.h"
#include "json/keys.h"
#include "pelko_core.h"
#include "translation/phrase_language/arbitration.h"

namespace pelko::phrase_language {
namespace {

using json::Keys;
using json::Value;

// The kinds a request may name. arbitrate_answer tests the first two by name and takes what is
// left as "forceFinalize", so a further kind needs a branch of its own.
constexpr std::string_view action_kinds[] = {"handle", "remove", "forceFinalize"};

// Finals come in the order of their member names; a malformed member refuses the request.
std::vector<PhraseFinal> read_phrase_finals(const Keys& state) {
  std::vector<PhraseFinal> finals;
  const Value* members = state.find("finals");
  if (members == nullptr || !members->is_object()) return finals;
  // The member names are the languages, so the object form itself holds finals to one per
  // language.
  for (const auto& [language, value] : members->items()) {
    const Keys final(value);
    finals.push_back({language, final.required<json::Text>("text"), final.optional<json::Number>("confidence")});
  }
  return finals;
}

PhraseArbitrationState read_state(const Keys& keys) {
  const Value* value = keys.find("state");
  if (value == nullptr) throw json::Refused{};
  const Keys state(*value);
  PhraseArbitrationState read;
  read.streams = state.optional<json::TextList>("streams", {});
  read.finals = read_phrase_finals(state);
  read.leader = state.optional<json::Text>("leader");
  // Streaks that are missing or not an object leave the empty object the struct starts with, so
  // counting begins anew.
  if (const Value* streaks = state.find("streaks"); streaks && streaks->is_object()) read.streaks = *streaks;
  read.stragglers = state.optional<json::TextList>("stragglers", {});
  read.last_decided_language = state.optional<json::Text>("lastDecidedLanguage");
  return read;
}

Value optional_text(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

Value phrase_state_to_json(const PhraseArbitrationState& state) {
  // The order in which the finals arrived is lost in the object. That does no harm, as winner_of
  // goes by confidence, leader, last decided language and canonical order.
  Value finals = Value::object();
  for (const PhraseFinal& final : state.finals) {
    finals[final.language] = {{"text", final.text}, {"confidence", final.confidence ? Value(*final.confidence) : Value()}};
  }
  return {{"finals", std::move(finals)},
          {"lastDecidedLanguage", optional_text(state.last_decided_language)},
          {"leader", optional_text(state.leader)},
          {"streaks", state.streaks},
          {"streams", state.streams},
          {"stragglers", state.stragglers}};
}

Value decision_to_json(const std::optional<PhraseDecision>& decision) {
  if (!decision) return nullptr;
  return {{"isFinal", decision->is_final}, {"language", decision->language}, {"text", decision->text}};
}

Value arbitrate_answer(const Keys& keys) {
  PhraseArbitrationState state = read_state(keys);
  const Value* action_value = keys.find("action");
  if (action_value == nullptr) throw json::Refused{};
  const Keys action(*action_value);
  const auto kind = action.required("kind", json::Enumerator{action_kinds});
  PhraseResult result;
  if (kind == "handle") {
    const auto language = action.required<json::Text>("language");
    const auto text = action.required<json::Text>("text");
    const bool is_final = action.required<json::Truth>("isFinal");
    // An unusable confidence leaves the final without one.
    std::optional<double> confidence;
    // The confidence is looked at only for a final, since an interim result does not store one.
    if (const Value* given = action.find("confidence"); is_final && given != nullptr) confidence = json::Number{}.read(*given);
    result = apply_phrase_result(state, language, text, is_final, confidence);
  } else if (kind == "remove") {
    remove_stream(state, action.required<json::Text>("language"));
  } else if (!state.finals.empty()) {
    // Reached only with finals at hand. A forced finalize without them leaves the state untouched,
    // whereas calling the arbitration would clear the leader, the streaks and the stragglers.
    result.decision = arbitrate_phrase_language(state);
  }
  return {{"decision", decision_to_json(result.decision)},
          {"shouldStartFinalizeWindow", result.should_start_finalize_window},
          {"state", phrase_state_to_json(state)}};
}

}  // namespace
}  // namespace pelko::phrase_language

extern "C" char* pelko_phrase_language_arbitrate(const char* request) {
  return pelko::json::answer_keys(request, pelko::phrase_language::arbitrate_answer);
}
