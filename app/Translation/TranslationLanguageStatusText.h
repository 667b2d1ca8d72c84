#pragma once

#include <QtCore/QString>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

class Strings;

// The one wording of a translation language's readiness: the short status line under a language,
// in a total line and in the subtitle and onboarding progress.
namespace TranslationLanguageStatusText {

// Possibly empty; a language still to download names its size only when `showNeededSize`.
QString Describe(const Strings& strings, const CoreBridge::TranslationLanguageSummary& summary, bool showNeededSize);

}  // namespace TranslationLanguageStatusText
