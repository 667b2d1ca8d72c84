// The notice the HUD shows for a translated dictation whose road from the source language into the
// target failed, with the chosen languages as the program reads them.
#pragma once

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Hud/HudLanguageChips.h"
#include "Shell/AppShell.h"
#include "Translation/ChosenTranslationLanguages.h"

inline QString ExpectedHudNotice(const QString& outcome, const QString& source, const QString& target) {
  using namespace Qt::StringLiterals;
  const CoreBridge::TranslationLanguagesSummaryRecord chosen = ChosenTranslationLanguages(ChosenTranslationLanguages::Wiring()).Snapshot();
  std::optional<QString> state;
  if (chosen.Rows.contains(target)) state = chosen.Rows.value(target).Readiness.Kind;
  const QString reason = HudTranslationNotice::ResolveCoreReason(outcome, state);
  const HudTranslationNotice::Notice notice = HudTranslationNotice::Build(
      AppShell::InterfaceStrings(),
      CoreBridge::TranslationFailure(reason, CoreBridge::LanguageDirection{source, target},
                                     source.isEmpty() || chosen.Languages.contains(source), reason == u"downloadRefused"_s, true));
  return notice.ActionText ? notice.Text + u" · "_s + *notice.ActionText : notice.Text;
}
