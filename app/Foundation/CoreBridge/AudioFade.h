#pragma once

#include <vector>

#include "Foundation/CoreBridge.h"

// Fading other applications' sound: how far to lower it, and the levels a fade passes through.
namespace CoreBridge {

char* pelko_audio_attenuated_volume(const std::string& request);
char* pelko_audio_fade_steps(const std::string& request);

// The volume to fade another application to; the original when the core names none.
double AttenuatedVolume(double originalVolume, std::int32_t attenuationPercent);
// The levels to pass through, in order; null elements skipped, no list gives none, an element of
// another kind is refused.
std::vector<double> FadeSteps(double startVolume, double targetVolume, std::int32_t stepCount);

}  // namespace CoreBridge
