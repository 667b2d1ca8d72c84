#pragma once

#include <optional>

#include "Foundation/CoreBridge.h"

// Dictation audio wrappers: the capture tail after the key is released and the quiet-microphone
// check. Loudness frames are decibels, oldest first; a frame without a value (digital silence) is
// none and travels as JSON null.
namespace CoreBridge {

struct CaptureTailConstantsRecord {
  double GraceSeconds = 0;
  double ExtraMaxSeconds = 0;
  double SilenceSeconds = 0;
  double FrameSeconds = 0;
  bool operator==(const CaptureTailConstantsRecord&) const = default;
};

struct QuietMicConstantsRecord {
  double WindowSeconds = 0;
  double FrameSeconds = 0;
  bool operator==(const QuietMicConstantsRecord&) const = default;
};

struct QuietMicVerdict {
  bool Quiet = false;
  std::optional<double> LoudnessDecibels;
  bool operator==(const QuietMicVerdict&) const = default;
};

using FrameLoudness = std::vector<std::optional<double>>;

char* pelko_capture_tail_constants();
char* pelko_capture_tail_is_speaking(const std::string& request);
char* pelko_quiet_mic_constants();
char* pelko_quiet_mic_check(const std::string& request);

CaptureTailConstantsRecord CaptureTailConstants();
bool CaptureTailIsSpeaking(const FrameLoudness& frames);
QuietMicConstantsRecord QuietMicConstants();
QuietMicVerdict QuietMicCheck(const FrameLoudness& frameDecibels);

}  // namespace CoreBridge
