/*
 * Keeps a three-state answer in a yes/no file and announces each save through one event object
 * that all instances share, whatever their path.
 */
#include "Foundation/Stores/UsageConsentStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/YesNoFile.h"

UsageConsentStore::UsageConsentStore() : UsageConsentStore(AppFolders::InRoot(QStringLiteral("usage-consent.txt"))) {}

UsageConsentStore::UsageConsentStore(QString path) : path_(std::move(path)) {}

std::optional<bool> UsageConsentStore::Load() const { return YesNoFile::Read(path_); }

void UsageConsentStore::Save(std::optional<bool> consent) const {
  YesNoFile::Write(path_, consent);
  // Raised after the write, so a directly connected slot that loads again reads the file as the
  // save left it.
  Q_EMIT Events().Changed();
}

UsageConsentEvents& UsageConsentStore::Events() {
  static UsageConsentEvents events;
  return events;
}
