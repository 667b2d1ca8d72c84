/*
 * Works out the next state of a translation download from the current state and one action. The
 * state holds the readiness to show, a remembered readiness to fall back on, and whether a cancel
 * is under way; the caller keeps it and sends it with the next action. Starting shows a download
 * without progress, an update takes over a reported readiness, and a cancel brings the remembered
 * one back.
 */
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::translation_download_state {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view actions[] = {"start", "update", "cancel"};

// A readiness is copied whole; only its kind is ever looked at.
bool has_kind(const Value& readiness, std::string_view kind) {
  if (!readiness.is_object()) return false;
  const auto found = readiness.find("kind");
  return found != readiness.end() && found->is_string() && found->get_ref<const std::string&>() == kind;
}

Value absent_as_null(const Keys& keys, const char* key) {
  const Value* value = keys.find(key);
  return value ? *value : Value();
}

Value state(Value readiness, Value pending, bool cancelling) {
  return {{"isCancelling", cancelling}, {"pendingReadiness", std::move(pending)}, {"readiness", std::move(readiness)}};
}

// A cancel shows the size to download again at once, and engine reports that still say
// "downloading" cannot undo it until the engine reports something else.
Value apply_answer(const Keys& keys) {
  const Value* current_value = keys.find("current");
  if (current_value == nullptr) throw json::Refused{};
  const Keys current(*current_value);
  Value readiness = absent_as_null(current, "readiness");
  Value pending = absent_as_null(current, "pendingReadiness");
  const bool cancelling = current.required<json::Truth>("isCancelling");
  const auto action = keys.required("action", json::Enumerator{actions});
  const Value downloading = {{"kind", "downloading"}, {"progress", nullptr}};
  if (action == "start") {
    // The readiness is remembered before it is replaced, so a later cancel can show its size
    // again. A start from another kind keeps what was remembered earlier.
    if (has_kind(readiness, "needsDownload")) pending = readiness;
    return state(downloading, std::move(pending), false);
  }
  if (action == "update") {
    const Value* reported = keys.find("readiness");
    if (reported == nullptr) throw json::Refused{};
    if (cancelling && has_kind(*reported, "downloading")) return state(std::move(readiness), std::move(pending), true);
    if (has_kind(*reported, "needsDownload")) pending = *reported;
    return state(*reported, std::move(pending), false);
  }
  // Only "cancel" is left here. The remembered readiness goes into both members, so a second
  // cancel gives the same state again.
  if (!pending.is_null()) return state(pending, pending, true);
  // With nothing remembered the size is not known, so bytes is null.
  return state({{"kind", "needsDownload"}, {"bytes", nullptr}}, nullptr, true);
}

}  // namespace
}  // namespace pelko::translation_download_state

extern "C" char* pelko_translation_download_state_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_download_state::apply_answer);
}
