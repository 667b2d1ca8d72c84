#pragma once

#include <cstdint>

// The speech bridge's entries, bound by name from the program's own folder on first use. A missing
// library or entry throws `NativeLoadError` at the call that needs it; callers decide.
namespace SherpaLibrary {

void* Entry(const char* name);

// The entry `name` as a function of type F.
template <class F>
F* Function(const char* name) {
  return reinterpret_cast<F*>(Entry(name));
}

}  // namespace SherpaLibrary
