/*
 * Exposes the joining of transcript pieces through three C entry points: removing an overlap
 * between two texts, joining a whole list, and working out the seam for one further piece. The
 * callbacks only read keys and shape the answer; joining.h supplies the work.
 */
#include "dictation/dictation_transcript/joining.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_transcript {
namespace {

using json::Keys;
using json::Value;

Value dedupe_overlap_answer(const Keys& keys) {
  return {{"text", dedupe_overlap(keys.required<json::Text>("previous"), keys.required<json::Text>("new"))}};
}

Value join_answer(const Keys& keys) { return {{"text", join_pieces(keys.required<json::TextList>("pieces"))}}; }

// Lets a caller append piece by piece: it passes the last character it holds, or leaves it out
// when there is none.
Value seam_answer(const Keys& keys) {
  const auto previous = keys.optional<json::Text>("previousLastCharacter");
  const auto seam = piece_seam(previous, keys.required<json::Text>("piece"));
  // No seam is answered as a plain null, so callers must check for it before reading the keys.
  if (!seam) return nullptr;
  return {{"dropsPreviousCharacters", seam->drops_previous},
          {"lastCharacter", seam->last_grapheme},
          {"toAppend", seam->to_append}};
}

}  // namespace
}  // namespace pelko::dictation_transcript

extern "C" {

char* pelko_dictation_transcript_dedupe_overlap(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_transcript::dedupe_overlap_answer);
}

char* pelko_dictation_transcript_join(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_transcript::join_answer);
}

char* pelko_dictation_transcript_seam(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_transcript::seam_answer);
}

}
