#pragma once

#include "Foundation/CoreBridge.h"

// The level the HUD's meter shows for the microphone.
namespace CoreBridge {

char* pelko_audio_level(const std::string& request);

// The meter level for the current RMS, smoothed with the level shown before.
double AudioLevel(double rms, double smoothed);

}  // namespace CoreBridge
