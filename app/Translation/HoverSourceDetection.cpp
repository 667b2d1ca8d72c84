/*
 * Lets the text overrule the configured source language, but only when its letters decide a
 * language that is neither the configured one nor among the selected ones; otherwise the
 * configured source stands.
 */
#include "Translation/HoverSourceDetection.h"

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

namespace HoverSourceDetection {

std::pair<QString, std::optional<QString>> Resolve(const QString& text, const QString& configured,
                                                   const QStringList& selected) {
  if (text.isEmpty()) return {configured, std::nullopt};
  const QString decisive = CoreBridge::DecisiveLanguage(text);
  if (decisive.isEmpty() || decisive == configured || selected.contains(decisive, Qt::CaseSensitive)) {
    return {configured, std::nullopt};
  }
  return {decisive, decisive};
}

}  // namespace HoverSourceDetection
