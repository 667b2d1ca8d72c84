#pragma once

#include "Foundation/CoreBridge.h"

// Interface and presentation wrappers.
namespace CoreBridge {

// The interface languages the core knows, in order, and the fallback.
struct InterfaceLanguagesRecord {
  QStringList Languages;
  QString Fallback;
  bool operator==(const InterfaceLanguagesRecord&) const = default;
};

char* pelko_interface_languages();
char* pelko_interface_language(const std::string& request);

InterfaceLanguagesRecord InterfaceLanguages();
// The interface language to use: the user's choice (null when none) when the core knows it, else
// the first preferred language it knows, else its fallback.
QString InterfaceLanguage(const QStringList& preferred, const QString& chosen);

}  // namespace CoreBridge
