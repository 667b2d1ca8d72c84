#pragma once

#include <functional>
#include <optional>

#include "Foundation/DictationMicrophoneStore.h"
#include "Foundation/DictationSettingsStore.h"
#include "Foundation/ImproveRecognitionStore.h"
#include "Foundation/RecognitionThreadsStore.h"
#include "Foundation/StartStopComboStore.h"

// Puts the settings back to their defaults, keeping what the user would not expect a reset to
// forget. Works only through the settings stores; history, meetings, models, secrets and the
// account stay untouched.
class SettingsMaintenance {
 public:
  // Stores not given are made over their files in the data folder; the start-at-login reset is
  // the system's by default.
  struct Stores {
    std::optional<DictationSettingsStore> Dictation;
    std::optional<DictationMicrophoneStore> Microphone;
    std::optional<ImproveRecognitionStore> ImproveRecognition;
    std::optional<StartStopComboStore> SubtitlesCombination;
    std::optional<RecognitionThreadsStore> RecognitionThreads;
    std::function<bool()> ResetLaunchAtLogin;
  };

  explicit SettingsMaintenance(Stores stores = {});

  // Resets in a fixed order; a store's file failure reaches the caller and the later steps do not
  // run. Answers the start-at-login reset: true when autostart is off afterwards.
  bool ResetToDefaults();

 private:
  DictationSettingsStore dictation_;
  DictationMicrophoneStore microphone_;
  ImproveRecognitionStore improveRecognition_;
  StartStopComboStore subtitlesCombination_;
  RecognitionThreadsStore recognitionThreads_;
  std::function<bool()> resetLaunchAtLogin_;
};
