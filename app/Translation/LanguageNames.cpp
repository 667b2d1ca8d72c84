/*
 * Builds a language's display name from the program's strings, taking a returned key as a missing
 * entry.
 */
#include "Translation/LanguageNames.h"

#include "Foundation/Strings.h"

namespace LanguageNames {

QString Of(const QString& code, const Strings& strings) {
  const QString key = QStringLiteral("settings.translation.language.") + code;
  const QString name = strings.get_Item(key);
  return name == key ? code.toUpper() : name;
}

}  // namespace LanguageNames
