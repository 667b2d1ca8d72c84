#include "Shell/ShellHudChoices.h"

#include "Translation/TranslationLanguagesModel.h"

std::vector<HudLanguageChips::Chip> ShellHudChoices::LanguageChips() const {
  if (!LanguagesModel) return {};
  return HudLanguageChips::Build(LanguagesModel->Snapshot(), LanguagesModel->PreparingLanguages());
}
