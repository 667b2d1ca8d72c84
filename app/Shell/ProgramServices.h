#pragma once

#include <memory>

#include "Shell/ShellFeatures.h"

class DictationTranslator;
class LanguageModel;
class LocalJudge;
class ModelUpdateWatch;
class SelfUpdateWatch;
class VoicePrompt;

// The services of the running program that are in it so far: the translation service, the local
// language model with the term judge beside it, and the watch for recognition model updates.
class ProgramServices final : public ShellServices {
 public:
  ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LocalJudge> judge);

  void WarmTranslator() override;
  // Starts the recognition model update watch, when one was given.
  void StartUpdateWatches() override;
  void OfferSelfUpdateIfReady() override;
  void CheckModelUpdate() override;
  void InstallModelUpdate(const QString& revision) override;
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
  std::shared_ptr<VoicePrompt> Prompt;

 private:
  std::shared_ptr<DictationTranslator> translator_;
  std::shared_ptr<LocalJudge> judge_;
};
