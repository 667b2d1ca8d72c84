/*
 * Remembers hint keys as truth values in one JSON object, reading the file afresh on each call.
 * Remember rebuilds the object from the old file, adds its key and writes the whole back.
 */
#include "Foundation/Stores/ShownOnceStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

ShownOnceStore::ShownOnceStore() : ShownOnceStore(AppFolders::InRoot(QStringLiteral("shown-once.json"))) {}

ShownOnceStore::ShownOnceStore(QString path) : path_(std::move(path)) {}

bool ShownOnceStore::WasShown(const QString& key) const {
  try {
    if (!StoreFile::Exists(path_)) return false;
    return StoreFile::Read<bool>(StoreFile::ReadObject(path_), key.toStdString().c_str()).value_or(false);
  } catch (const StoreException&) {
    return false;
  }
}

void ShownOnceStore::Remember(const QString& key) const {
  try {
    nlohmann::json shown = nlohmann::json::object();
    if (StoreFile::Exists(path_)) {
      const nlohmann::json stored = StoreFile::ReadObject(path_);
      for (const auto& [name, value] : stored.items()) {
        // A null member is dropped and false is kept as false; a value of another type throws,
        // which skips the write below and leaves the old file alone.
        if (const std::optional<bool> flag = StoreFile::Read<bool>(stored, name.c_str())) shown[name] = *flag;
      }
    }
    shown[key.toStdString()] = true;
    StoreFile::Write(path_, QString::fromStdString(shown.dump()));
  } catch (const StoreException&) {
  }
}
