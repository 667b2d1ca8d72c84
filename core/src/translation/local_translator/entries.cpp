/*
 * Runs one of two checks on the local translator's output, chosen by the request's kind, and
 * answers with the failure text or null when it passes.
 */
#include <string_view>

#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"
#include "translation/local_translator/gate.h"

namespace pelko::local_translator {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view kinds[] = {"piece", "language"};

Value gate_answer(const Keys& keys) {
  const auto kind = keys.required("kind", json::Enumerator{kinds});
  if (kind == "piece") {
    const auto chunk = keys.required<json::Text>("chunk");
    // Returns before the language keys are read, so a "piece" request need not carry them.
    return {{"failed", json::or_null(piece_failure(chunk, keys.required<json::Text>("piece")))}};
  }
  const bool has_token = keys.required<json::Truth>("hasToken");
  const bool unverifiable = keys.required<json::Truth>("unverifiable");
  const auto target = keys.required<json::Text>("target");
  // Optional because detection may have no result; the check then passes.
  const auto detected = keys.optional<json::Text>("detected");
  return {{"failed", json::or_null(language_failure(has_token, unverifiable, target, detected))}};
}

}  // namespace
}  // namespace pelko::local_translator

extern "C" char* pelko_local_translator_gate(const char* request) {
  return pelko::json::answer_keys(request, pelko::local_translator::gate_answer);
}
