#include "Foundation/Stores/MeetingSettingsStore.h"

#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/WindowsHotkeyDefaults.h"
#include "Foundation/WindowsKeyCodes.h"

namespace {

using Json = nlohmann::json;

Json Decoded(const QString& stored) {
  Json settings;
  try {
    settings = Json::parse(CoreBridge::MeetingSettingsDecode(stored).toStdString(), nullptr, false);
  } catch (const CoreRefusedException&) {
    settings = Json(nullptr);
  }
  if (settings.is_discarded() || settings.is_null()) {
    settings = Json::parse(CoreBridge::MeetingSettingsDecode(QStringLiteral("{}")).toStdString(), nullptr, false);
  }
  return settings.is_object() ? settings : Json::object();
}

QString SettingText(const Json& settings, const char* key) {
  const auto found = settings.find(key);
  return found != settings.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

const Json* DeclinedList(const Json& settings) {
  const auto found = settings.find("declinedMeetingIdentities");
  return found != settings.end() && found->is_array() ? &*found : nullptr;
}

}  // namespace

MeetingSettingsStore::MeetingSettingsStore() : MeetingSettingsStore(AppFolders::InRoot(QStringLiteral("meetings.json"))) {}

MeetingSettingsStore::MeetingSettingsStore(QString path) : path_(std::move(path)) {}

nlohmann::json MeetingSettingsStore::Load() const {
  try {
    return Current();
  } catch (const StoreException&) {
    return Decoded(QStringLiteral("{}"));
  }
}

Json MeetingSettingsStore::Current() const {
  QString stored = QStringLiteral("{}");
  try {
    if (StoreFile::Exists(path_)) stored = StoreFile::ReadJsonText(path_);
  } catch (const StoreException& failure) {
    if (failure.Kind() != StoreFailure::Damaged) throw;  // a damaged file was set aside: no settings yet
  }
  return Decoded(stored);
}

void MeetingSettingsStore::Save(const nlohmann::json& settings) const {
  if (settings.is_null()) throw std::invalid_argument("settings");
  const QString canonical = CoreBridge::MeetingSettingsDecode(QString::fromStdString(settings.dump()));
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), canonical);
}

void MeetingSettingsStore::Change(const char* key, Json value) const {
  Json settings = Current();
  settings[key] = std::move(value);
  Save(settings);
}

QStringList MeetingSettingsStore::Listed(const char* key) const {
  const Json settings = Load();
  QStringList listed;
  const auto found = settings.find(key);
  if (found == settings.end() || !found->is_array()) return listed;
  for (const Json& element : *found) {
    if (element.is_string()) listed.append(QString::fromStdString(element.get<std::string>()));
    else if (element.is_object()) listed.append(QString::fromStdString(element.dump()));
  }
  return listed;
}

void MeetingSettingsStore::Toggle(const char* key, const QString& value, bool on) const {
  QStringList listed = Listed(key);
  if (on && !listed.contains(value)) listed.append(value);
  if (!on) listed.removeOne(value);
  Json array = Json::array();
  for (const QString& text : listed) array.push_back(text.toStdString());
  Change(key, std::move(array));
}

void MeetingSettingsStore::Declined(const QString& identity) const {
  if (identity.isEmpty()) return;
  Json settings = Current();
  const Json* list = DeclinedList(settings);
  settings["declinedMeetingIdentities"] = CoreBridge::MeetingDeclined(list ? *list : Json::array(), identity);
  Save(settings);
}

void MeetingSettingsStore::KeepOnlyDeclines(const std::function<bool(const QString&)>& keep) const {
  Json settings = Current();
  const Json* list = DeclinedList(settings);
  if (list == nullptr) return;
  Json kept = Json::array();
  for (const Json& identity : *list) {
    if (!identity.is_null() && keep(QString::fromStdString(identity.dump()))) kept.push_back(identity);
  }
  if (kept.size() == list->size()) return;
  settings["declinedMeetingIdentities"] = std::move(kept);
  Save(settings);
}

void MeetingSettingsStore::RemoveDecline(const QString& identity) const {
  KeepOnlyDeclines([&](const QString& stored) { return stored != identity; });
}

bool MeetingSettingsStore::WasDeclined(const QString& identity) const {
  const Json settings = Load();
  const Json* list = DeclinedList(settings);
  if (list == nullptr) return false;
  for (const Json& stored : *list) {
    if (QString::fromStdString(stored.dump()) == identity) return true;
  }
  return false;
}

QString MeetingSettingsStore::AudioFolder() const {
  const Json settings = Load();
  const auto saves = settings.find("savesAudio");
  if (saves == settings.end() || !saves->is_boolean() || !saves->get<bool>()) return {};
  return SettingText(settings, "audioFolderBookmark");
}

Json MeetingSettingsStore::DefaultHotkey() {
  const WindowsHotkeyDefaults::Entry entry = WindowsHotkeyDefaults::Of(QStringLiteral("meeting"));
  return {{"keyCode", WindowsKeyCodes::CodeFor(entry.Key)}, {"modifiers", entry.Modifiers}};
}

std::optional<Json> MeetingSettingsStore::Hotkey() const {
  const Json settings = Load();
  const auto found = settings.find("hotkey");
  if (found == settings.end() || !found->is_object()) return DefaultHotkey();
  const auto code = found->find("keyCode");
  if (code == found->end() || !code->is_number() || code->get<double>() <= 0) return std::nullopt;
  return *found;
}

void MeetingSettingsStore::SetHotkey(const std::optional<Json>& hotkey) const {
  Change("hotkey", hotkey ? *hotkey : Json{{"keyCode", 0}, {"modifiers", 0}});
}

bool MeetingSettingsStore::SavesAudio() const {
  const Json settings = Load();
  const auto found = settings.find("savesAudio");
  return found != settings.end() && found->is_boolean() && found->get<bool>();
}

void MeetingSettingsStore::SetSavesAudio(bool saves) const { Change("savesAudio", saves); }

QString MeetingSettingsStore::OwnerName() const { return SettingText(Load(), "ownerName"); }

void MeetingSettingsStore::SetOwnerName(const QString& name) const { Change("ownerName", name.trimmed().toStdString()); }

QString MeetingSettingsStore::ChosenFolder() const { return SettingText(Load(), "audioFolderBookmark"); }

void MeetingSettingsStore::SetChosenFolder(const QString& folder) const {
  Change("audioFolderBookmark", folder.isEmpty() ? Json(nullptr) : Json(folder.toStdString()));
}
