#pragma once

#include "Windows/Win32/Com.h"

// The network list manager's cost interface, with only the method the program calls.

inline constexpr CLSID CLSID_NetworkListManager{
    0xDCB00C01, 0x570F, 0x4A9B, {0x8D, 0x69, 0x19, 0x9F, 0xDB, 0xA5, 0x72, 0x3B}};

inline constexpr DWORD NLM_CONNECTION_COST_UNRESTRICTED = 0x1;
inline constexpr DWORD NLM_CONNECTION_COST_FIXED = 0x2;
inline constexpr DWORD NLM_CONNECTION_COST_VARIABLE = 0x4;
inline constexpr DWORD NLM_CONNECTION_COST_OVERDATALIMIT = 0x10000;
inline constexpr DWORD NLM_CONNECTION_COST_CONGESTED = 0x20000;
inline constexpr DWORD NLM_CONNECTION_COST_ROAMING = 0x40000;
inline constexpr DWORD NLM_CONNECTION_COST_APPROACHINGDATALIMIT = 0x80000;

struct NLM_SOCKADDR {
  BYTE data[128] = {};
};

struct INetworkCostManager : IUnknown {
  static constexpr IID Iid{0xDCB00008, 0x570F, 0x4A9B, {0x8D, 0x69, 0x19, 0x9F, 0xDB, 0xA5, 0x72, 0x3B}};
  // The machine's cost when `destination` is null.
  virtual HRESULT GetCost(DWORD* cost, NLM_SOCKADDR* destination) = 0;
};
