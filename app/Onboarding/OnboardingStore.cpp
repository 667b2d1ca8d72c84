#include "Onboarding/OnboardingStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

OnboardingStore::OnboardingStore() : OnboardingStore(AppFolders::InRoot(QStringLiteral("onboarding.txt"))) {}

OnboardingStore::OnboardingStore(QString path) : path_(std::move(path)) {}

QString OnboardingStore::Load() const {
  try {
    return StoreFile::Exists(path_) ? StoreFile::ReadText(path_).trimmed() : QString();
  } catch (const StoreException&) {
    return {};
  }
}

void OnboardingStore::Save(const QString& marker) const {
  if (marker.trimmed().isEmpty()) return;
  try {
    StoreFile::Write(path_, marker);
  } catch (const StoreException&) {
  }
}

void OnboardingStore::Reset() const {
  try {
    StoreFile::Delete(path_);
  } catch (const StoreException&) {
  }
}
