#pragma once

#include <QtCore/QString>

#include <cstdint>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

class Strings;

// The one wording of a translation language's readiness: the short status line under a language,
// in a total line and in the subtitle and onboarding progress.
namespace TranslationLanguageStatusText {

// Possibly empty; a language still to download names its size only when `showNeededSize`.
QString Describe(const Strings& strings, const CoreBridge::TranslationLanguageSummary& summary, bool showNeededSize);
// A download's size spelled out; "size unknown" while it is not known (before the catalogue is
// read the sizes are 0).
QString Size(const Strings& strings, std::int64_t bytes);

}  // namespace TranslationLanguageStatusText
