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

InterfaceLanguagesRecord InterfaceLanguages();

}  // namespace CoreBridge
