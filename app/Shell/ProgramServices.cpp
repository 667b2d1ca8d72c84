/*
 * Passes the shell's service calls on to the translator, the judge, the update watches and the
 * model installers. The watches and the voice prompt are optional, so a call for one not given
 * does nothing. The translator and judge are used unchecked and must be given at construction.
 */
#include "Shell/ProgramServices.h"

#include <exception>

#include "Foundation/Unawaited.h"
#include "Shell/LocalJudge.h"
#include "Shell/Updates/ModelUpdateWatch.h"
#include "Shell/Updates/RecognitionTierWatch.h"
#include "Shell/Updates/SelfUpdateWatch.h"
#include "Shell/Dictation/VoicePrompt.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SpeakerModelInstaller.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "Translation/TermJudgeModelInstaller.h"

// The term judge's installer is looked up only when the function is called, because that lookup
// can throw; construction then does not depend on it.
ProgramServices::ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LocalJudge> judge)
    : Recognition(&RecognitionModelInstaller::Shared()),
      Speaker(&SpeakerModelInstaller::Default()),
      TermJudgeInstallation([]() -> SpeakerModelInstaller* { return &TermJudgeModelInstaller::Shared().Installation(); }),
      translator_(std::move(translator)),
      judge_(std::move(judge)) {}

const std::shared_ptr<LanguageModel>& ProgramServices::Model() const { return judge_->Main(); }

void ProgramServices::WarmTranslator() { translator_->WarmUp(); }

void ProgramServices::StartUpdateWatches() {
  if (Updates) Updates->Start();
  if (SelfUpdates) SelfUpdates->Start();
  ReconcileRecognitionTier();
}

void ProgramServices::OfferSelfUpdateIfReady() {
  // Starts the coroutine without waiting, so this returns while the offer may still be pending.
  if (SelfUpdates) Unawaited::Run(SelfUpdates->OfferIfReady());
}

void ProgramServices::CheckModelUpdate() {
  if (Updates) Unawaited::Run(Updates->CheckModelUpdate());
}

void ProgramServices::InstallModelUpdate(const QString& revision) {
  if (Updates) Unawaited::Run(Updates->InstallModelUpdate(revision));
}

void ProgramServices::ReconcileRecognitionTier() {
  if (Tiers) Tiers->Reconcile();
}

void ProgramServices::StopForExit() {
  // Watches are disposed before the installations are cancelled. The judge's comes last, so a
  // throw from its lookup skips no other cancellation.
  if (Updates) Updates->Dispose();
  if (SelfUpdates) SelfUpdates->Dispose();
  if (Tiers) Tiers->Dispose();
  Recognition->Cancel();
  Speaker->Cancel();
  try {
    TermJudgeInstallation()->Cancel();
  } catch (const std::exception&) {
    // A judge model the core refuses to describe was never installing.
  }
}

void ProgramServices::StartPromptDictation() {
  if (Prompt) Prompt->Start();
}

void ProgramServices::ReleaseLocalModels() { judge_->Dispose(); }

void ProgramServices::DisposeTranslatorAndKeyboard() { translator_->Dispose(); }
