/*
 * Exposes the quiet-microphone check and its constants as C functions that answer in JSON. The
 * caller measures with the window and frame lengths from the first and sends the frame values to
 * the second.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/quiet_mic/check.h"

namespace pelko::quiet_mic {
namespace {

using json::Keys;
using json::Value;

Value constants_answer() {
  return {{"windowSeconds", window_seconds}, {"frameSeconds", frame_seconds}, {"thresholdDecibels", threshold_decibels}};
}

Value check_answer(const Keys& keys) {
  const QuietVerdict verdict = check_quiet(keys.required<json::LenientNumberList>("frameDecibels"));
  // With no measurable frame, `quiet` is false and the loudness is an empty Value, so the two
  // cases can be told apart.
  return {{"quiet", verdict.quiet},
          {"loudnessDecibels", verdict.loudness_decibels ? Value(*verdict.loudness_decibels) : Value()}};
}

}  // namespace
}  // namespace pelko::quiet_mic

extern "C" {

char* pelko_quiet_mic_constants(const char*) {
  return pelko::json::answer_constant(pelko::quiet_mic::constants_answer);
}

char* pelko_quiet_mic_check(const char* request) {
  return pelko::json::answer_keys(request, pelko::quiet_mic::check_answer);
}

}
