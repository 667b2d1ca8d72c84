#include "Foundation/Stores/LocalModelKeepStore.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

constexpr const char* Member = "localModelKeepMinutes";

}  // namespace

LocalModelKeepStore::LocalModelKeepStore()
    : LocalModelKeepStore(AppFolders::InRoot(QStringLiteral("local-model-keep.json"))) {}

LocalModelKeepStore::LocalModelKeepStore(QString path) : path_(std::move(path)) {}

std::int32_t LocalModelKeepStore::Load() const {
  std::optional<nlohmann::json> stored;
  try {
    if (StoreFile::Exists(path_)) {
      const nlohmann::json object = StoreFile::ReadObject(path_);
      // Whatever kind of value is stored goes to the core as it is.
      if (const auto found = object.find(Member); found != object.end()) stored = *found;
    }
  } catch (const StoreException&) {
    stored.reset();
  }
  return CoreBridge::LocalModelKeepNormalize(stored);
}

void LocalModelKeepStore::Save(double minutes) const {
  const std::int32_t normalised = CoreBridge::LocalModelKeepNormalize(nlohmann::json(minutes));
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"),
                          QString::fromStdString(nlohmann::json{{Member, normalised}}.dump()));
}

void LocalModelKeepStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
