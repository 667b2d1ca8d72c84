#include "Foundation/Stores/MeetingSettingsStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/Stores/StoreFile.h"

MeetingSettingsStore::MeetingSettingsStore() : MeetingSettingsStore(AppFolders::InRoot(QStringLiteral("meetings.json"))) {}

MeetingSettingsStore::MeetingSettingsStore(QString path) : path_(std::move(path)) {}

nlohmann::json MeetingSettingsStore::Load() const {
  QString stored = QStringLiteral("{}");
  try {
    if (StoreFile::Exists(path_)) stored = StoreFile::ReadJsonText(path_);
  } catch (const StoreException& failure) {
    if (failure.Kind() != StoreFailure::Damaged) throw;  // a damaged file was set aside: no settings yet
  }
  nlohmann::json settings =
      nlohmann::json::parse(CoreBridge::MeetingSettingsDecode(stored).toStdString(), nullptr, false);
  return settings.is_object() ? settings : nlohmann::json::object();
}

void MeetingSettingsStore::Save(const nlohmann::json& settings) const {
  const QString canonical = CoreBridge::MeetingSettingsDecode(QString::fromStdString(settings.dump()));
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), canonical);
}
