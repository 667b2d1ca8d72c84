#include "Foundation/Stores/InterfaceLanguageStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

InterfaceLanguageStore::InterfaceLanguageStore()
    : InterfaceLanguageStore(AppFolders::InRoot(QStringLiteral("interface-language.txt"))) {}

InterfaceLanguageStore::InterfaceLanguageStore(QString path) : path_(std::move(path)) {}

QString InterfaceLanguageStore::Load() const {
  try {
    return StoreFile::Exists(path_) ? StoreFile::ReadText(path_).trimmed() : QString();
  } catch (const StoreException&) {
    return {};
  }
}

void InterfaceLanguageStore::Save(const QString& code) const {
  const QString trimmed = code.trimmed();
  try {
    if (trimmed.isEmpty()) {
      StoreFile::Delete(path_);
    } else {
      StoreFile::Write(path_, trimmed);
    }
  } catch (const StoreException&) {
  }
}

QStringList InterfaceLanguageStore::Preferred(const QStringList& system) const {
  const QString chosen = Load();
  if (chosen.isEmpty()) return system;
  return QStringList{chosen} + system;
}
