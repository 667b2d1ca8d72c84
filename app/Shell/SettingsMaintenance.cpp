/*
 * Puts five stores back to their defaults and then resets start at login, keeping only the
 * Win+Space consent from the old dictation settings. The constructor default-makes the stores that
 * were not supplied. The steps run in sequence without a rollback, so an exception leaves the
 * earlier stores already reset.
 */
#include "Shell/SettingsMaintenance.h"

#include <nlohmann/json.hpp>

#include "Windows/LaunchAtLogin.h"

namespace {

// The Win+Space consent of the current dictation settings; false when absent.
bool WinSpaceConsent(const QString& settings) {
  // Parsing without exceptions turns malformed text into a discarded value, which the object check
  // below answers with false.
  const nlohmann::json parsed = nlohmann::json::parse(settings.toStdString(), nullptr, false);
  if (!parsed.is_object()) return false;
  const auto consent = parsed.find("winSpaceConsent");
  return consent != parsed.end() && consent->is_boolean() && consent->get<bool>();
}

}  // namespace

SettingsMaintenance::SettingsMaintenance(Stores stores)
    : dictation_(stores.Dictation ? std::move(*stores.Dictation) : DictationSettingsStore()),
      microphone_(stores.Microphone ? *stores.Microphone : DictationMicrophoneStore()),
      improveRecognition_(stores.ImproveRecognition ? *stores.ImproveRecognition : ImproveRecognitionStore()),
      subtitlesCombination_(stores.SubtitlesCombination ? *stores.SubtitlesCombination : StartStopComboStore()),
      recognitionThreads_(stores.RecognitionThreads ? *stores.RecognitionThreads : RecognitionThreadsStore()),
      resetLaunchAtLogin_(stores.ResetLaunchAtLogin ? std::move(stores.ResetLaunchAtLogin)
                                                    : std::function<bool()>(&LaunchAtLogin::ResetToDefault)) {}

bool SettingsMaintenance::ResetToDefaults() {
  // Load runs before Save, so the consent comes from the settings about to be replaced.
  dictation_.Save(DictationSettingsStore::Defaults(WinSpaceConsent(dictation_.Load())));
  // The store's change event tells the running shell about the microphone.
  microphone_.ResetToDefault();
  improveRecognition_.ResetToDefault();
  subtitlesCombination_.ResetToDefault();
  recognitionThreads_.ResetToDefault();
  return resetLaunchAtLogin_();
}
