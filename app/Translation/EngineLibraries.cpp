/*
 * Keeps each bridge module as a function-local static, built once on first call even when several
 * threads arrive together.
 */
#include "Translation/EngineLibraries.h"

#include "Foundation/ProgramFolder.h"

namespace EngineLibraries {

NativeModule& Ct2() {
  static NativeModule module(QStringLiteral("pelko_ct2"), ProgramFolder());
  return module;
}

NativeModule& Llama() {
  static NativeModule module(QStringLiteral("pelko_llama"), ProgramFolder());
  return module;
}

}  // namespace EngineLibraries
