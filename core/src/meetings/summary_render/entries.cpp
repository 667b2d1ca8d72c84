/*
 * Reads a JSON request into a RenderRequest and returns the rendered summary through one C entry
 * point. Optional keys fall back to defaults.
 */
#include "json/entry.h"
#include "meetings/summary_render/render.h"
#include "pelko_core.h"
#include "summary/languages/languages.h"
#include "summary/records/records.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

// A value of another kind is treated like a missing one, so the renderer sees either an object or
// null.
const Value* object_or_none(const Keys& keys, std::string_view key) {
  const auto* value = keys.find(key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

Value render_answer(const Keys& keys) {
  RenderRequest request;
  // The one key read as required; evidence links are built from it.
  request.meeting_id = keys.required<json::Text>("meetingID");
  request.preset = keys.lenient<json::Text>("preset", "standard");
  request.language = summary::summary_language(keys.lenient<json::Text>("language", "en"));
  request.fact_layer = summary::decode_fact_layer(keys.find("factLayer"));
  // `speaker_names` and `composed` point into the request's own values, so rendering has to finish
  // while `keys` is alive.
  request.speaker_names = object_or_none(keys, "speakerNames");
  request.rendered_at = keys.lenient<json::Number>("renderedAt", 0);
  request.prose_fallback = keys.lenient<json::Truth>("proseFallback", false);
  request.composed = object_or_none(keys, "composed");
  return render_summary(request);
}

}  // namespace
}  // namespace pelko::meetings

extern "C" char* pelko_meeting_summary_render(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::render_answer);
}
