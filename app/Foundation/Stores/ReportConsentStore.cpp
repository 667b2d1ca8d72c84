/*
 * Reads and writes a yes-or-no consent, with a process-wide refusal flag laid over the file for
 * stores that share the consent. Load asks the flag before the file, and Save sets it before
 * writing, so a refusal counts even when the write fails.
 */
#include "Foundation/Stores/ReportConsentStore.h"

#include <atomic>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

// Saving a consent of true through a sharing store clears this again.
std::atomic<bool> declinedInThisProcess{false};

}  // namespace

ReportConsentStore::ReportConsentStore()
    : ReportConsentStore(AppFolders::InRoot(QStringLiteral("report-consent.txt")), true) {}

ReportConsentStore::ReportConsentStore(QString path, bool sharedConsent)
    : path_(std::move(path)), sharedConsent_(sharedConsent) {}

std::recursive_mutex& ReportConsentStore::Lock() {
  static std::recursive_mutex lock;
  return lock;
}

ReportConsentEvents& ReportConsentStore::Events() {
  static ReportConsentEvents events;
  return events;
}

bool ReportConsentStore::Load() const {
  if (sharedConsent_ && declinedInThisProcess) return false;
  try {
    // The match is exact after trimming: "Yes" counts as no consent.
    return StoreFile::Exists(path_) && StoreFile::ReadText(path_, StoreFile::Noting::Silent).trimmed() == QStringLiteral("yes");
  } catch (const StoreException&) {
    return false;
  }
}

void ReportConsentStore::Save(bool consent) const {
  {
    const std::lock_guard guard(Lock());
    if (sharedConsent_) declinedInThisProcess = !consent;
    try {
      StoreFile::Write(path_, consent ? QStringLiteral("yes") : QStringLiteral("no"));
    } catch (const StoreException&) {
    }
  }
  if (sharedConsent_) Q_EMIT Events().Changed(consent);
}
