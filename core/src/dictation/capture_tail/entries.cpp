/*
 * Answers two C calls with JSON: one hands out the tail's timing and contrast constants, the other
 * runs the speaking test on the frames in the request. The decision itself is left to is_speaking.
 */
#include "dictation/capture_tail/speaking.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::capture_tail {
namespace {

using json::Keys;
using json::Value;

Value constants_answer() {
  return {
      {"graceSeconds", grace_seconds},
      {"extraMaxSeconds", extra_max_seconds},
      {"silenceSeconds", silence_seconds},
      {"frameSeconds", frame_seconds},
      {"minContrastDecibels", min_contrast_decibels},
  };
}

Value is_speaking_answer(const Keys& keys) {
  // Fewer than 25 frames give speaking false, not an error.
  return {{"speaking", is_speaking(keys.required<json::LenientNumberList>("frames"))}};
}

}  // namespace
}  // namespace pelko::capture_tail

extern "C" {

char* pelko_capture_tail_constants(const char*) {
  return pelko::json::answer_constant(pelko::capture_tail::constants_answer);
}

char* pelko_capture_tail_is_speaking(const char* request) {
  return pelko::json::answer_keys(request, pelko::capture_tail::is_speaking_answer);
}

}
