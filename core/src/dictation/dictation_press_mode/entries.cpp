/*
 * Answers three C entry points about how a dictation key press is to be understood. Each hands a
 * callback to the json helpers, which turn the request into keys and the returned value into text.
 * The decisions themselves are made by press_mode and hold_poll.
 */
#include "dictation/dictation_press_mode/press_mode.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_press_mode {
namespace {

using json::Keys;
using json::Value;

// These are the constants that press_mode and hold_poll compare with, so a caller that times by
// them agrees with the answers. Three misses at 0.05 s apart mean about 0.15 s until a release is
// noticed.
Value press_constants_answer() {
  return {
      {"holdThresholdSeconds", hold_threshold_seconds},
      {"minRecordingDuration", min_recording_seconds},
      {"pollIntervalSeconds", poll_interval_seconds},
      {"pollMissesToRelease", poll_misses_to_release},
      {"pollSelfCheckSeconds", poll_self_check_seconds},
  };
}

Value press_mode_answer(const Keys& keys) {
  Press press;
  press.source = json::required_enumerator<PressSource>(keys, "source", press_source_names);
  press.elapsed_seconds = keys.required<json::Number>("elapsedSeconds");
  // Absent means the key is still down, which makes press_mode judge by the elapsed time instead.
  press.released_after_seconds = keys.optional<json::Number>("releasedAfterSeconds");
  press.modifier_held = keys.optional<json::Truth>("modifierHeld");
  return {{"mode", json::name_of(press_mode_names, press_mode(press))}};
}

Value hold_poll_answer(const Keys& keys) {
  const auto samples = keys.required<json::TruthList>("samples");
  return {{"verdict", json::name_of(hold_verdict_names, hold_poll(samples, keys.required<json::Number>("elapsedSeconds")))}};
}

}  // namespace
}  // namespace pelko::dictation_press_mode

extern "C" {

char* pelko_dictation_press_constants(const char*) {
  return pelko::json::answer_constant(pelko::dictation_press_mode::press_constants_answer);
}

char* pelko_dictation_press_mode(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_press_mode::press_mode_answer);
}

char* pelko_dictation_hold_poll(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_press_mode::hold_poll_answer);
}

}
