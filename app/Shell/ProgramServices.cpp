#include "Shell/ProgramServices.h"

#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"

ProgramServices::ProgramServices(std::shared_ptr<DictationTranslator> translator, std::shared_ptr<LanguageModel> model)
    : translator_(std::move(translator)), model_(std::move(model)) {}

void ProgramServices::WarmTranslator() { translator_->WarmUp(); }

void ProgramServices::ReleaseLocalModels() { model_->Dispose(); }

void ProgramServices::DisposeTranslatorAndKeyboard() { translator_->Dispose(); }
