#include <cstdint>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::input_gain {
namespace {

// How the program lowers loud input before recognition.
json::Value constants_answer() {
  return {
      {"decibels", 3.0},                // attenuation of a recording whose active speech is above the floor
      {"floorDBFS", -45.0},             // active speech level at or below which nothing is attenuated
      {"frameDivisor", std::uint64_t{20}},      // sample rate / this = samples of one measuring frame
      {"noisePercentile", std::uint64_t{10}},   // noise = sorted frame power at index frame count / this
      {"activeOverNoise", 31.6228},     // a frame is active speech above this many times the noise power
  };
}

}  // namespace
}  // namespace pelko::input_gain

extern "C" char* pelko_input_gain(const char*) {
  return pelko::json::answer_constant(pelko::input_gain::constants_answer);
}
