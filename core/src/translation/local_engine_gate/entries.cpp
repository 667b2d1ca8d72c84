/*
 * Guards the local engine on both sides: admission is decided before a run, and the engine's
 * report is turned into a rewritten or refused result after it. For a successful report the
 * generated text must still pass the entity and markup checks.
 */
#include <optional>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/local_engine_gate/entities.h"

namespace pelko::local_engine_gate {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view reports[] = {"ok", "failed", "paused", "timedOut", "cancelled", "failedMissing"};

// The limit is inclusive: a length of 6000 is admitted and 6001 is "tooLong".
constexpr std::int64_t longest_input = 6000;

Value make_refusal(std::string_view reason, const char* detail = nullptr) {
  // The detail key is present in each refusal, as null when there is nothing to add.
  return {{"kind", "refused"}, {"reason", reason}, {"detail", detail ? Value(detail) : Value()}};
}

Value admission_answer(const Keys& keys) {
  const bool model_resolved = keys.required<json::Truth>("modelResolved");
  const auto input_length = keys.required<json::Signed>("inputLength");
  // An unresolved model is reported ahead of the length, so an overlong input gets
  // "modelDownloading" until the model resolves.
  if (!model_resolved) return {{"refusal", "modelDownloading"}};
  if (input_length > longest_input) return {{"refusal", "tooLong"}};
  return {{"refusal", nullptr}};
}

// A generated text is kept only when it lost no entity of the input and leaked no template markup.
Value generated_outcome(const Keys& keys) {
  const auto generated = keys.required<json::Text>("generatedText");
  const auto entities_kept = keys.optional<json::Truth>("entitiesPreserved");
  bool leaked = keys.required<json::Truth>("containsLeakedControlTokens");
  // With the original at hand the entities are checked here and the caller's `entitiesPreserved`
  // is ignored; without it that flag decides.
  const Value* original = keys.find("originalText");
  if (original != nullptr && original->is_string()) {
    // The scan can only add to the caller's finding: a leak already reported stays reported.
    leaked = leaked || contains_control_marker(generated);
    if (!entities_preserved(original->get_ref<const std::string&>(), generated)) {
      return make_refusal("failed", "сущности не сохранились");
    }
  } else if (entities_kept == false) {
    return make_refusal("failed", "сущности не сохранились");
  }
  // Tested last, so a text that both lost an entity and leaked markup is refused for the entity.
  if (leaked) return make_refusal("failed", "утечка служебной разметки");
  return {{"kind", "rewritten"}, {"text", generated}};
}

Value outcome_answer(const Keys& keys) {
  const auto report = keys.required("outcome", json::Enumerator{reports});
  Value result;
  if (report == "ok") result = generated_outcome(keys);
  else if (report == "failed") result = make_refusal("failed", "модель отказала");
  else if (report == "paused") result = make_refusal("paused");
  else if (report == "failedMissing") result = make_refusal("modelDownloading");
  else result = make_refusal("timedOut");  // timed out, or cancelled
  return {{"result", std::move(result)}};
}

}  // namespace
}  // namespace pelko::local_engine_gate

extern "C" {

char* pelko_local_engine_admission(const char* request) {
  return pelko::json::answer_keys(request, pelko::local_engine_gate::admission_answer);
}

char* pelko_local_engine_outcome(const char* request) {
  return pelko::json::answer_keys(request, pelko::local_engine_gate::outcome_answer);
}

}
