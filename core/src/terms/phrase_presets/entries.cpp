/*
 * Connects the C entry point to the making of preset identifiers.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/phrase_presets/identifier.h"

namespace pelko::phrase_presets {
namespace {

using json::Keys;
using json::Value;

Value identifier_answer(const Keys& keys) {
  const auto name = keys.required<json::Text>("name");
  const auto existing = keys.required<json::TextList>("existingIDs");
  // The seed is asked for as a required key on every request, although it matters only when the
  // name leads to no free identifier.
  const auto seed = keys.required<json::Text>("randomSeed");
  return {{"id", phrase_preset_identifier(name, existing, seed)}};
}

}  // namespace
}  // namespace pelko::phrase_presets

extern "C" char* pelko_phrase_preset_identifier(const char* request) {
  return pelko::json::answer_keys(request, pelko::phrase_presets::identifier_answer);
}
