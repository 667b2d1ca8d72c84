#pragma once

#include "Foundation/CoreBridge.h"

// Smart-keyboard wrappers: what the layout-fix engine knows of keys and languages.
namespace CoreBridge {

char* pelko_layout_fix_key_classes(const std::string& request);

// The engine's key classes for the request, the answer object unchanged; among others its
// "typoLanguages", the languages it checks for typos.
Json LayoutFixKeyClasses(const Json& request);

}  // namespace CoreBridge
