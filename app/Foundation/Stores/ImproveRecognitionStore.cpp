#include "Foundation/Stores/ImproveRecognitionStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

ImproveRecognitionStore::ImproveRecognitionStore()
    : ImproveRecognitionStore(AppFolders::InRoot(QStringLiteral("improve-recognition.json"))) {}

ImproveRecognitionStore::ImproveRecognitionStore(QString path) : path_(std::move(path)) {}

bool ImproveRecognitionStore::Load() const {
  try {
    if (!StoreFile::Exists(path_)) return false;
    return StoreFile::Read<bool>(StoreFile::ReadObject(path_), "attenuates").value_or(false);
  } catch (const StoreException&) {
    return false;
  }
}

void ImproveRecognitionStore::Save(bool attenuates) const {
  StoreFile::Write(path_, QString::fromStdString(nlohmann::json{{"attenuates", attenuates}}.dump()));
}

void ImproveRecognitionStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
