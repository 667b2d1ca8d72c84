#pragma once

#include "Windows/Win32/SpellCheck.h"

namespace desk {

// The system spell checker factory of the desk: Hunspell with the dictionaries of the desk's
// dictionary folder, offered under Windows' tags ("en-US", "ru-RU", "uk-UA").
HRESULT CreateSpellCheckerFactory(const IID& interfaceId, void** object);

}  // namespace desk
