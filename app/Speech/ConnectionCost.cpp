/*
 * Asks the Windows network list manager through COM what the connection costs; a failed step
 * leaves the answer false.
 */
#include "Speech/ConnectionCost.h"

#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/NetworkCost.h"
#include "Windows/Win32/Win32Constants.h"

bool ConnectionCost::Unrestricted() {
  // A failure here does not stop the query; it only means there is no initialisation to undo.
  const bool initialised = NativeMethods::CoInitializeEx(nullptr, COINIT_MULTITHREADED) >= 0;
  bool unrestricted = false;
  INetworkCostManager* manager = nullptr;
  if (NativeMethods::CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_INPROC_SERVER,
                                      INetworkCostManager::Iid, reinterpret_cast<void**>(&manager)) >= 0 &&
      manager != nullptr) {
    // This pointer's scope ends before CoUninitialize, so the interface is released while COM is
    // still up.
    const auto cost = ComPtr<INetworkCostManager>::Adopt(manager);
    DWORD value = 0;
    unrestricted = cost->GetCost(&value, nullptr) >= 0 && value == NLM_CONNECTION_COST_UNRESTRICTED;
  }
  if (initialised) NativeMethods::CoUninitialize();
  return unrestricted;
}

bool ConnectionCost::AllowsAutomaticDownloads() { return Unrestricted(); }
