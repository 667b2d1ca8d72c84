#include "Foundation/Stores/SelectedSectionStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

SelectedSectionStore::SelectedSectionStore()
    : SelectedSectionStore(AppFolders::InRoot(QStringLiteral("settings-section.txt"))) {}

SelectedSectionStore::SelectedSectionStore(QString path) : path_(std::move(path)) {}

QString SelectedSectionStore::Load() const {
  QString section;
  try {
    if (StoreFile::Exists(path_)) section = StoreFile::ReadText(path_).trimmed();
  } catch (const StoreException&) {
  }
  // Never the null text: the core takes an empty name as an unknown one, but refuses a null.
  return section.isNull() ? QStringLiteral("") : section;
}

void SelectedSectionStore::Save(const QString& section) const {
  if (section.trimmed().isEmpty()) return;  // a blank name would lose the section last shown
  try {
    StoreFile::Write(path_, section);
  } catch (const StoreException&) {
  }
}
