/*
 * Answers two JSON requests, one that decides on a whole pass before it runs and one that chooses
 * between its text and the joined text afterwards, by turning keys into plan.h types and results
 * back into values.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/whole_pass/plan.h"

namespace pelko::whole_pass {
namespace {

using json::Keys;
using json::Value;

Value plan_answer(const Keys& keys) {
  Recording recording;
  recording.audio_seconds = keys.required<json::Number>("audioSeconds");
  recording.overflowed = keys.required<json::Truth>("overflowed");
  recording.recognition_seconds_per_audio_second = keys.optional<json::Number>("recognitionSecondsPerAudioSecond");
  return {{"run", should_run(recording)}, {"deadlineSeconds", deadline_seconds}};
}

Value pick_answer(const Keys& keys) {
  // The braces below are evaluated left to right, and moving the text out leaves the source
  // untouched, so it can still be read.
  Pick chosen = pick(keys.required<json::Text>("joined"), keys.optional<json::Text>("whole"));
  return {{"text", std::move(chosen.text)}, {"source", chosen.source == Source::whole ? "whole" : "joined"}};
}

}  // namespace
}  // namespace pelko::whole_pass

extern "C" {

char* pelko_whole_pass_plan(const char* request) {
  return pelko::json::answer_keys(request, pelko::whole_pass::plan_answer);
}

char* pelko_whole_pass_pick(const char* request) {
  return pelko::json::answer_keys(request, pelko::whole_pass::pick_answer);
}

}
