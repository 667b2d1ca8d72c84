/*
 * Keeps one bridge module, constructed at the first lookup, and resolves names through it.
 */
#include "Speech/SherpaLibrary.h"

#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"

namespace SherpaLibrary {

void* Entry(const char* name) {
  static NativeModule module(QStringLiteral("pelko_sherpa"), ProgramFolder());
  return module.Entry(name);
}

}  // namespace SherpaLibrary
