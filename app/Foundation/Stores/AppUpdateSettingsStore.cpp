/*
 * Each getter loads the file afresh, and each setter loads it, changes one member and saves the
 * whole object. Store failures end inside Load and Save, so getters fall back to their defaults
 * and setters report nothing.
 */
#include "Foundation/Stores/AppUpdateSettingsStore.h"

#include <cmath>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

AppUpdateSettingsStore::AppUpdateSettingsStore()
    : AppUpdateSettingsStore(AppFolders::InRoot(QStringLiteral("app-update.json"))) {}

AppUpdateSettingsStore::AppUpdateSettingsStore(QString path) : path_(std::move(path)) {}

std::optional<nlohmann::json> AppUpdateSettingsStore::Load() const {
  try {
    if (!StoreFile::Exists(path_)) return std::nullopt;
    return StoreFile::ReadObject(path_);
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

void AppUpdateSettingsStore::Save(const nlohmann::json& object) const {
  try {
    StoreFile::Write(path_, QString::fromStdString(object.dump()));
  } catch (const StoreException&) {
  }
}

bool AppUpdateSettingsStore::AutomaticallyChecks() const {
  const auto stored = Load();
  // Only a stored false turns the checks off: {"autoCheck": "no"} still gives true.
  return !stored || StoreFile::ReadTolerantly<bool>(*stored, "autoCheck").value_or(true);
}

void AppUpdateSettingsStore::SetAutomaticallyChecks(bool value) const { Set("autoCheck", value); }

std::optional<double> AppUpdateSettingsStore::LastCheckAt() const {
  const auto stored = Load();
  if (!stored) return std::nullopt;
  const auto seconds = StoreFile::ReadTolerantly<double>(*stored, "lastCheckAt");
  if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
  return seconds;
}

// The JSON library writes a number that is not finite as null, which LastCheckAt reads as none.
void AppUpdateSettingsStore::RecordCheck(double seconds) const { Set("lastCheckAt", seconds); }

void AppUpdateSettingsStore::Set(const char* member, const nlohmann::json& value) const {
  // A missing or unreadable file starts again from an empty object; otherwise {"x": 1} becomes
  // {"autoCheck": false, "x": 1} when autoCheck is set to false.
  nlohmann::json object = Load().value_or(nlohmann::json::object());
  object[member] = value;
  Save(object);
}
