#pragma once

#include "Windows/Win32/Com.h"

namespace desk {

// The network list manager's cost interface, as CoCreateInstance hands it out (DeskNetworkCost.cpp).
HRESULT CreateNetworkCostManager(const IID& interfaceId, void** object);

}  // namespace desk
