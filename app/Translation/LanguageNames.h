#pragma once

#include <QtCore/QString>

class Strings;

namespace LanguageNames {

// The language's display name: its "settings.translation.language." entry, else the code in upper case.
QString Of(const QString& code, const Strings& strings);

}  // namespace LanguageNames
