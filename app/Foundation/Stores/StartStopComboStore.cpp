/*
 * Stores one key combination as JSON and tells three cases apart: a usable one, none by choice,
 * and nothing readable, which gives the default. A usable object is returned as stored, with only
 * its key code checked.
 */
#include "Foundation/Stores/StartStopComboStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

StartStopComboStore::StartStopComboStore()
    : StartStopComboStore(AppFolders::InRoot(QStringLiteral("subtitle-hotkey.json"))) {}

StartStopComboStore::StartStopComboStore(QString path) : path_(std::move(path)) {}

nlohmann::json StartStopComboStore::Default() { return {{"keyCode", 83}, {"modifiers", 6}}; }

std::optional<nlohmann::json> StartStopComboStore::Load() const {
  try {
    if (!StoreFile::Exists(path_)) return Default();
    const auto stored = StoreFile::ReadJson(path_);
    // A JSON null means none, while another root that is no object, such as 5, gives the default.
    if (stored.is_null()) return std::nullopt;
    if (!stored.is_object()) return Default();
    const auto keyCode = StoreFile::Read<std::int32_t>(stored, "keyCode");
    if (keyCode && *keyCode > 0) return stored;
    return std::nullopt;
  } catch (const StoreException&) {
    return Default();
  }
}

void StartStopComboStore::Save(const std::optional<nlohmann::json>& combination) const {
  // Stored as key code 0 and not by deleting the file, since a missing file means the default.
  const nlohmann::json stored = combination.value_or(nlohmann::json{{"keyCode", 0}});
  try {
    StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), QString::fromStdString(stored.dump()));
  } catch (const StoreException&) {
  }
}

void StartStopComboStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
