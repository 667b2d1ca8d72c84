/*
 * Answers cost queries from one optional value in the desk's shell state, which the driver writes
 * and the manager reads under the same desk lock.
 */
#include "Windows/Win32/Desk/DeskNetworkCost.h"

#include <mutex>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/NetworkCost.h"

namespace desk {

namespace {

class CostManager : public ComObject<INetworkCostManager> {
 public:
  HRESULT GetCost(DWORD* cost, NLM_SOCKADDR*) override {
    if (cost == nullptr) return E_POINTER;
    std::lock_guard lock(Desktop::Current().mu);
    const auto known = Desktop::Current().shell.connectionCost;
    // An unset cost is a failure, which callers can tell from a cost of 0.
    if (!known) return E_FAIL;
    *cost = *known;
    return S_OK;
  }
};

}  // namespace

HRESULT CreateNetworkCostManager(const IID& interfaceId, void** object) {
  auto* manager = new CostManager;
  // On success the caller's reference outlives the Release below; on failure that Release frees
  // the manager.
  const HRESULT result = manager->QueryInterface(interfaceId, object);
  manager->Release();
  return result;
}

void Driver::SetConnectionCost(std::optional<DWORD> cost) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.connectionCost = cost;
}

}  // namespace desk
