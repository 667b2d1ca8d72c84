#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

#include "Foundation/Stores/AppUpdateSettingsStore.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/LocalModelKeepStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/PinnedFontStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"

// Puts the settings back to their defaults, keeping what the user would not expect a reset to
// forget. Works only through the settings stores; history, meetings, models, secrets and the
// account stay untouched.
class SettingsMaintenance {
 public:
  // Stores not given are made over their files in the data folder; the start-at-login reset and
  // the interface language of the system are the system's by default.
  struct Stores {
    std::optional<DictationSettingsStore> Dictation;
    std::optional<DictationMicrophoneStore> Microphone;
    std::optional<ImproveRecognitionStore> ImproveRecognition;
    std::optional<HoverSettingsStore> Hover;
    std::optional<SubtitleAppearanceStore> SubtitleAppearance;
    std::optional<StartStopComboStore> SubtitlesCombination;
    std::optional<LocalModelKeepStore> LocalModelKeep;
    std::optional<HistoryFontStore> HistoryFont;
    std::optional<HistoryFilterStore> HistoryFilter;
    std::optional<PinnedFontStore> PinnedFont;
    std::optional<RecognitionThreadsStore> RecognitionThreads;
    std::optional<TranslationStyleStore> TranslationStyle;
    std::optional<AutoKeyboardStore> AutoKeyboard;
    std::optional<MeetingSettingsStore> Meetings;
    std::optional<InterfaceLanguageStore> InterfaceLanguage;
    std::optional<AppUpdateSettingsStore> AppUpdate;
    std::function<bool()> ResetLaunchAtLogin;
    std::function<QString()> SystemInterfaceLanguage;
  };

  explicit SettingsMaintenance(Stores stores = {});

  // Resets in a fixed order; a store's file failure reaches the caller and the later steps do not
  // run. Answers the start-at-login reset: true when autostart is off afterwards.
  bool ResetToDefaults();

 private:
  void ResetHover();
  void ResetSubtitleAppearance();
  void ResetTranslationStyle();
  void ResetAutoKeyboard();
  void ResetMeetings();

  DictationSettingsStore dictation_;
  DictationMicrophoneStore microphone_;
  ImproveRecognitionStore improveRecognition_;
  HoverSettingsStore hover_;
  SubtitleAppearanceStore subtitleAppearance_;
  StartStopComboStore subtitlesCombination_;
  LocalModelKeepStore localModelKeep_;
  HistoryFontStore historyFont_;
  HistoryFilterStore historyFilter_;
  PinnedFontStore pinnedFont_;
  RecognitionThreadsStore recognitionThreads_;
  TranslationStyleStore translationStyle_;
  AutoKeyboardStore autoKeyboard_;
  MeetingSettingsStore meetings_;
  InterfaceLanguageStore interfaceLanguage_;
  AppUpdateSettingsStore appUpdate_;
  std::function<bool()> resetLaunchAtLogin_;
  std::function<QString()> systemInterfaceLanguage_;
};
