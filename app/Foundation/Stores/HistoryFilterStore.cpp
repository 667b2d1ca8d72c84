#include "Foundation/Stores/HistoryFilterStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

HistoryFilterStore::HistoryFilterStore()
    : HistoryFilterStore(AppFolders::InRoot(QStringLiteral("history-filter.json"))) {}

HistoryFilterStore::HistoryFilterStore(QString path) : path_(std::move(path)) {}

QString HistoryFilterStore::Load(const QStringList& known) const {
  try {
    if (!StoreFile::Exists(path_)) return {};
    const QString kind = StoreFile::Read<QString>(StoreFile::ReadObject(path_), "kind").value_or(QString());
    return known.contains(kind, Qt::CaseSensitive) ? kind : QString();
  } catch (const StoreException&) {
    return {};
  }
}

void HistoryFilterStore::Save(const QString& kind) const {
  try {
    StoreFile::Write(path_, QString::fromStdString(nlohmann::json{{"kind", kind.toStdString()}}.dump()));
  } catch (const StoreException&) {
  }
}

void HistoryFilterStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
