#pragma once

#include "Foundation/CoreBridge/LayoutFix.h"
#include "SmartKeyboard/LexiconFiles.h"

// The layout-fix lexicons beside the program, handed to the core as the smart keyboard does at
// start; the keyboard lessons' decisions read them.
inline void LoadDemoLexicons() {
  for (const char* language : {"en", "ru", "uk"}) {
    const auto bytes = LexiconFiles::Load(QString::fromUtf8(language));
    if (bytes) CoreBridge::LayoutFixLexiconLoad(QString::fromUtf8(language), *bytes);
  }
}
