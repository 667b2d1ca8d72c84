#include "Foundation/Stores/StyleFlavorStore.h"

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

StyleFlavorStore::StyleFlavorStore() : StyleFlavorStore(AppFolders::InRoot(QStringLiteral("style-flavors"))) {}

StyleFlavorStore::StyleFlavorStore(QString folder) : folder_(std::move(folder)) {}

bool StyleFlavorStore::Safe(const QString& name) {
  return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter() || c.isDigit(); });
}

QString StyleFlavorStore::PathOf(const QString& name) const {
  return folder_ + QLatin1Char('/') + name + QStringLiteral(".txt");
}

QString StyleFlavorStore::Load(const QString& name) const {
  if (!Safe(name)) return QString();
  const QString path = PathOf(name);
  try {
    return StoreFile::Exists(path) ? StoreFile::ReadText(path) : QString();
  } catch (const StoreException&) {
    return QString();
  }
}

void StyleFlavorStore::Save(const QString& name, const QString& text) const {
  if (!Safe(name)) return;
  const QString path = PathOf(name);
  try {
    if (text.trimmed().isEmpty()) StoreFile::Delete(path);
    else StoreFile::Write(path, text);
  } catch (const StoreException&) {
  }
}
