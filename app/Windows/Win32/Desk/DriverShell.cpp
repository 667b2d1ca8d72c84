/*
 * Sets the folders and the failure switch that the desk's shell services use, and reads their
 * spelling counters, all under the desk's lock.
 */
#include <mutex>

#include "Windows/Win32/Desk/Driver.h"

namespace desk {

void Driver::SetProfile(const std::filesystem::path& folder) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.profile = folder;
}

void Driver::SetDictionaryFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.dictionaryFolder = folder;
}

void Driver::FailSpellChecks(bool fail) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.spellChecksFail = fail;
}

// Reading does not reset the counter, so compare two readings to count over a stretch.
int Driver::SpellLanguageReads() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.supportedLanguageReads;
}

int Driver::SpellCheckersCreated() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.spellCheckersCreated;
}

}  // namespace desk
