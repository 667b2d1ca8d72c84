#pragma once

#include "Foundation/NativeModule.h"

// The translation and language-model bridges, each bound by module name from the program's own
// folder on first use. A missing library or entry throws `NativeLoadError` at the call that needs it.
namespace EngineLibraries {

NativeModule& Ct2();
NativeModule& Llama();

// The entry `name` of `library` as a function of type F.
template <class F>
F* Function(NativeModule& library, const char* name) {
  return reinterpret_cast<F*>(library.Entry(name));
}

}  // namespace EngineLibraries
