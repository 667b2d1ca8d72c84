#include <cstdlib>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/SpellCheck.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

// Initialisations of the calling thread's apartment not yet balanced by CoUninitialize.
thread_local int apartmentInitialisations = 0;

}  // namespace

HRESULT DeskOle32::CoInitializeEx(void*, DWORD) {
  return apartmentInitialisations++ == 0 ? S_OK : S_FALSE;
}

void DeskOle32::CoUninitialize() {
  if (apartmentInitialisations > 0) --apartmentInitialisations;
}

// The desk's task allocator is the C heap: every text it hands out comes from malloc.
void DeskOle32::CoTaskMemFree(void* memory) {
  std::free(memory);
}

}  // namespace desk
