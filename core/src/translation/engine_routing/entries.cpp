/*
 * Decides when a second engine joins the local one and whose outcome is used. Each exported
 * function passes its request to one answer function, and both the step and the fall-back answers
 * rest on the same classification of outcomes. Nothing is remembered between calls, so each
 * request must itself say what has started and what has arrived.
 */
#include <optional>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::engine_routing {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view modes[] = {"automatic", "appleOnly", "localOnly"};

enum class OutcomeClass { rewritten, refused_with_fall_back, refused_for_good };

// A missing key and a value that is not a string both read as empty, which matches no known kind
// or reason. The view points into `object` and must not outlive it.
std::string_view text_at(const Value& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>()) : "";
}

// How an engine's outcome bears on the other engine; refuses anything else.
OutcomeClass classify_engine_outcome(const Value& outcome) {
  if (!outcome.is_object()) throw json::Refused{};
  const std::string_view kind = text_at(outcome, "kind");
  if (kind == "rewritten") return OutcomeClass::rewritten;
  if (kind != "refused") throw json::Refused{};
  const std::string_view reason = text_at(outcome, "reason");
  for (const std::string_view other_engine_may_help :
       {"paused", "tooLong", "disabledBySystem", "modelDownloading", "unsupportedDevice"}) {
    if (reason == other_engine_may_help) return OutcomeClass::refused_with_fall_back;
  }
  for (const std::string_view final_refusal : {"failed", "timedOut", "refusedContent"}) {
    if (reason == final_refusal) return OutcomeClass::refused_for_good;
  }
  // An unknown or missing reason is refused, not taken as final, so a new reason has to join one
  // of the two lists above.
  throw json::Refused{};
}

// An outcome that has arrived: present and not null.
const Value* arrived(const Keys& keys, const char* key) {
  const Value* value = keys.find(key);
  return value == nullptr || value->is_null() ? nullptr : value;
}

Value hedge_delay_answer(const Keys& keys) {
  const bool hedged = keys.required("mode", json::Enumerator{modes}) == "automatic";
  // Modes other than "automatic" get null: no hedge at all, as opposed to a delay of zero.
  return {{"hedgeAfterMs", hedged ? Value(3000) : Value()}};
}

std::string_view hedge_step(const Keys& keys) {
  const bool apple_started = keys.required<json::Truth>("appleStarted");
  const Value* local = arrived(keys, "local");
  const Value* apple = arrived(keys, "apple");
  // An outcome from an engine that never started contradicts itself, so the request is refused.
  if (apple != nullptr && !apple_started) throw json::Refused{};
  std::optional<OutcomeClass> local_class;
  if (local != nullptr) local_class = classify_engine_outcome(*local);
  // A local rewrite wins even when Apple's outcome is there too; that outcome is then not
  // classified, so its content cannot cause a refusal.
  if (local_class == OutcomeClass::rewritten) return "takeLocal";
  if (apple == nullptr) {
    // With Apple already running, a local refusal of either class still waits for Apple's outcome.
    if (!local_class || apple_started) return "wait";
    return local_class == OutcomeClass::refused_with_fall_back ? "startApple" : "takeLocal";
  }
  if (classify_engine_outcome(*apple) == OutcomeClass::rewritten) return "takeApple";
  if (!local_class) return "wait";
  // Both engines have refused here. Apple's refusal is taken if the local one allowed a fall-back,
  // otherwise the local one stands.
  return local_class == OutcomeClass::refused_with_fall_back ? "takeApple" : "takeLocal";
}

Value hedge_step_answer(const Keys& keys) { return {{"step", hedge_step(keys)}}; }

Value fall_back_answer(const Keys& keys) {
  const Value* local = keys.find("localResult");
  // Only an absent key stops here; a null gets past and is refused by the classification as not
  // being an object.
  if (local == nullptr) throw json::Refused{};
  return {{"fallBack", classify_engine_outcome(*local) == OutcomeClass::refused_with_fall_back}};
}

}  // namespace
}  // namespace pelko::engine_routing

extern "C" {

char* pelko_engine_routing_hedge_delay(const char* request) {
  return pelko::json::answer_keys(request, pelko::engine_routing::hedge_delay_answer);
}

char* pelko_engine_routing_hedge_step(const char* request) {
  return pelko::json::answer_keys(request, pelko::engine_routing::hedge_step_answer);
}

char* pelko_engine_routing_should_fall_back_to_apple(const char* request) {
  return pelko::json::answer_keys(request, pelko::engine_routing::fall_back_answer);
}

}
