#pragma once

#include <memory>

#include "Shell/ShellFeatures.h"

class DictationTranslator;
class LanguageModel;

// The services of the running program that are in it so far: the translation service and the local
// language model, which also judges terms.
class ProgramServices final : public ShellServices {
 public:
  ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LanguageModel> model);

  void WarmTranslator() override;
  // Waits for a request the model is answering; the shell bounds how long its exit waits for it.
  void ReleaseLocalModels() override;
  void DisposeTranslatorAndKeyboard() override;

  const std::shared_ptr<DictationTranslator>& Translator() const { return translator_; }
  const std::shared_ptr<LanguageModel>& Model() const { return model_; }

 private:
  std::shared_ptr<DictationTranslator> translator_;
  std::shared_ptr<LanguageModel> model_;
};
