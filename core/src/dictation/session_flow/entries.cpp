/*
 * Exposes the history outcome of a secretary run as a C function, turning the stop name and piece
 * counts into an outcome name.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/session_flow/history_outcome.h"

namespace pelko::session_flow {
namespace {

using json::Keys;
using json::Value;

Value secretary_history_outcome_answer(const Keys& keys) {
  const auto stop = json::required_enumerator<SecretaryStop>(keys, "stop", secretary_stop_names);
  // The counts fill the struct by position; an absent "clipboardCount" is 0.
  const SecretaryPieces pieces{keys.required<json::Signed>("recognizedCount"), keys.required<json::Signed>("insertedCount"),
                               keys.optional_null_refused<json::Signed>("clipboardCount", 0)};
  const auto outcome = secretary_history_outcome(stop, pieces);
  // The outcome is empty when nothing was recognised, or when a second press ended a run with
  // nothing inserted or on the clipboard.
  return {{"outcome", outcome ? Value(json::name_of(history_outcome_names, *outcome)) : Value()}};
}

}  // namespace
}  // namespace pelko::session_flow

extern "C" char* pelko_secretary_history_outcome(const char* request) {
  return pelko::json::answer_keys(request, pelko::session_flow::secretary_history_outcome_answer);
}
