/*
 * Remembers one build text in a small JSON file; a store failure on reading counts as nothing
 * remembered.
 */
#include "Foundation/Stores/WhatsNewStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

WhatsNewStore::WhatsNewStore() : WhatsNewStore(AppFolders::InRoot(QStringLiteral("whats-new.json"))) {}

WhatsNewStore::WhatsNewStore(QString path) : path_(std::move(path)) {}

std::optional<QString> WhatsNewStore::LastSeenBuild() const {
  try {
    if (!StoreFile::Exists(path_)) return std::nullopt;
    std::optional<QString> build = StoreFile::Read<QString>(StoreFile::ReadObject(path_), "lastSeenBuild");
    // An empty text counts as absent, in step with Remember, which does not write one.
    if (build && build->isEmpty()) return std::nullopt;
    return build;
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

void WhatsNewStore::Remember(const QString& build) const {
  // With nothing readable stored, the empty optional differs from every build, so the write goes
  // ahead.
  if (build.isEmpty() || LastSeenBuild() == build) return;
  try {
    StoreFile::Write(path_, QString::fromStdString(nlohmann::json{{"lastSeenBuild", build.toStdString()}}.dump()));
  } catch (const StoreException&) {
  }
}
