/*
 * Answers two JSON requests about volume fading: the keys are read here, the arithmetic is left to
 * fade.cpp, and the result goes back as a JSON object with one key.
 */
#include "interface/audio_fade/fade.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::audio_fade {
namespace {

using json::Keys;
using json::Value;

Value attenuated_volume_answer(const Keys& keys) {
  const double original = keys.required<json::Number>("originalVolume");
  return {{"targetVolume", attenuated_volume(original, keys.required<json::Signed>("attenuationPercent"))}};
}

Value fade_steps_answer(const Keys& keys) {
  const double start = keys.required<json::Number>("startVolume");
  const double target = keys.required<json::Number>("targetVolume");
  const auto step_count = keys.required<json::Signed>("stepCount");
  // Checked before the call because fade_steps reserves and fills one number per step without a
  // limit of its own; zero and negative counts pass and give the target alone.
  if (step_count > max_fade_steps) throw json::Refused{};
  return {{"steps", fade_steps(start, target, step_count)}};
}

}  // namespace
}  // namespace pelko::audio_fade

extern "C" {

char* pelko_audio_attenuated_volume(const char* request) {
  return pelko::json::answer_keys(request, pelko::audio_fade::attenuated_volume_answer);
}

char* pelko_audio_fade_steps(const char* request) {
  return pelko::json::answer_keys(request, pelko::audio_fade::fade_steps_answer);
}

}
