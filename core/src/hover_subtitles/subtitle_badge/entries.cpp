/*
 * Answers two C requests about subtitles: which language badge a line gets, and whether subtitles
 * are enabled after a grant. The first reads its fields and leaves the choice to
 * subtitle_language_badge; the second is decided here.
 */
#include "hover_subtitles/subtitle_badge/badge.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::subtitle_badge {
namespace {

using json::Keys;
using json::Value;

Value badge_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto candidates = keys.required<json::TextList>("candidates");
  const auto previous = keys.optional<json::Text>("previous");
  return {{"language", json::or_null(subtitle_language_badge(text, candidates, previous))}};
}

// Without a recorded choice the answer is true, while an explicit false stays false.
Value enabled_after_grant_answer(const Keys& keys) { return {{"enabled", keys.optional<json::Truth>("userChoice", true)}}; }

}  // namespace
}  // namespace pelko::subtitle_badge

extern "C" {

char* pelko_subtitle_language_badge(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_badge::badge_answer);
}

char* pelko_subtitles_enabled_after_grant(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_badge::enabled_after_grant_answer);
}

}
