#pragma once

#include <functional>
#include <memory>

#include "Shell/ShellFeatures.h"

class DictationTranslator;
class LanguageModel;
class LocalJudge;
class ModelUpdateWatch;
class RecognitionModelInstaller;
class RecognitionTierWatch;
class SpeakerModelInstaller;
class SelfUpdateWatch;
class VoicePrompt;

// The services of the running program that are in it so far: the translation service, the local
// language model with the term judge beside it, the watch for recognition model updates and the
// recognition tier switch.
class ProgramServices final : public ShellServices {
 public:
  ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LocalJudge> judge);

  void WarmTranslator() override;
  // Starts the recognition model update watch and wakes the tier switch, when they were given.
  void StartUpdateWatches() override;
  void OfferSelfUpdateIfReady() override;
  void CheckModelUpdate() override;
  void InstallModelUpdate(const QString& revision) override;
  void ReconcileRecognitionTier() override;
  // Also cancels the recognition and speaker model installations that run.
  void StopForExit() override;
  void StartPromptDictation() override;
  // Waits for a request a model is answering; the shell bounds how long its exit waits for it.
  void ReleaseLocalModels() override;
  void DisposeTranslatorAndKeyboard() override;

  const std::shared_ptr<DictationTranslator>& Translator() const { return translator_; }
  const std::shared_ptr<LanguageModel>& Model() const;
  const std::shared_ptr<LocalJudge>& Judge() const { return judge_; }

  // Given once the program's features are wired, before the shell starts.
  std::shared_ptr<ModelUpdateWatch> Updates;
  std::shared_ptr<SelfUpdateWatch> SelfUpdates;
  std::shared_ptr<RecognitionTierWatch> Tiers;
  // The model installers whose running installation an exit cancels; the shared ones by default,
  // the term judge's included.
  RecognitionModelInstaller* Recognition;
  SpeakerModelInstaller* Speaker;
  std::function<SpeakerModelInstaller*()> TermJudgeInstallation;
  std::shared_ptr<VoicePrompt> Prompt;

 private:
  std::shared_ptr<DictationTranslator> translator_;
  std::shared_ptr<LocalJudge> judge_;
};
