#include "Shell/ProgramServices.h"

#include "Shell/LocalJudge.h"
#include "Shell/Updates/ModelUpdateWatch.h"
#include "Shell/Updates/SelfUpdateWatch.h"
#include "Shell/Dictation/VoicePrompt.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "Foundation/Unawaited.h"

ProgramServices::ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LocalJudge> judge)
    : translator_(std::move(translator)), judge_(std::move(judge)) {}

const std::shared_ptr<LanguageModel>& ProgramServices::Model() const { return judge_->Main(); }

void ProgramServices::WarmTranslator() { translator_->WarmUp(); }

void ProgramServices::StartUpdateWatches() {
  if (Updates) Updates->Start();
  if (SelfUpdates) SelfUpdates->Start();
}

void ProgramServices::OfferSelfUpdateIfReady() {
  if (SelfUpdates) Unawaited::Run(SelfUpdates->OfferIfReady());
}

void ProgramServices::CheckModelUpdate() {
  if (Updates) Unawaited::Run(Updates->CheckModelUpdate());
}

void ProgramServices::InstallModelUpdate(const QString& revision) {
  if (Updates) Unawaited::Run(Updates->InstallModelUpdate(revision));
}

void ProgramServices::StopForExit() {
  if (Updates) Updates->Dispose();
  if (SelfUpdates) SelfUpdates->Dispose();
}

void ProgramServices::StartPromptDictation() {
  if (Prompt) Prompt->Start();
}

void ProgramServices::ReleaseLocalModels() { judge_->Dispose(); }

void ProgramServices::DisposeTranslatorAndKeyboard() { translator_->Dispose(); }
