#pragma once

#include <cstdint>
#include <vector>

#include "Foundation/CoreBridge/LiveTextAndInputGain.h"

// Tames input that is too hot for the recogniser: the level of active speech is estimated over
// short frames against the noise floor, and loud audio is handed on attenuated.
namespace InputGain {

// The core's rule, asked once per process.
const CoreBridge::InputGainRecord& Rule();
double ActiveSpeechLevelDBFS(const std::vector<float>& samples, std::int32_t sampleRate);
// The same samples when they are not too hot, else an attenuated copy.
std::vector<float> Attenuated(const std::vector<float>& samples, std::int32_t sampleRate);
double Decibels(double energy);

}  // namespace InputGain
