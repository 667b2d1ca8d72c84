#include "Foundation/Stores/TermPresetStore.h"

#include <QtCore/QDir>

#include <stdexcept>

#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

using nlohmann::json;

QString PresetId(const json& preset) {
  const auto id = preset.find("id");
  return id != preset.end() && id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString();
}

// The presets of one folder in file-name order, unreadable files left out.
std::vector<json> PresetsIn(const QString& folderPath) {
  std::vector<json> presets;
  if (folderPath.isEmpty()) return presets;
  const QDir folder(folderPath);
  for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    try {
      json preset = StoreFile::ReadJson(folder.filePath(name));
      if (preset.is_object() && !PresetId(preset).isEmpty()) presets.push_back(std::move(preset));
    } catch (const StoreException&) {
    }
  }
  return presets;
}

}  // namespace

TermPresetStore::TermPresetStore(QString userFolder, QString builtInFolder)
    : userFolder_(std::move(userFolder)), builtInFolder_(std::move(builtInFolder)) {}

QString TermPresetStore::PathOf(const QString& id) const { return QDir(userFolder_).filePath(id + QStringLiteral(".json")); }

std::vector<json> TermPresetStore::All() const {
  std::vector<json> all = PresetsIn(builtInFolder_);
  for (json& preset : PresetsIn(userFolder_)) {
    const QString id = PresetId(preset);
    std::erase_if(all, [&id](const json& other) { return PresetId(other) == id; });
    all.push_back(std::move(preset));
  }
  return all;
}

bool TermPresetStore::IsUsers(const QString& id) const {
  return CoreBridge::IsSafeTermPresetIdentifier(id) && QFile::exists(PathOf(id));
}

void TermPresetStore::Save(const json& preset) const {
  const QString id = PresetId(preset);
  if (!CoreBridge::IsSafeTermPresetIdentifier(id)) throw std::invalid_argument("preset: небезопасное имя файла набора терминов");
  QDir().mkpath(userFolder_);
  StoreFile::Write(PathOf(id), QString::fromStdString(preset.dump(2)));
}

void TermPresetStore::Delete(const QString& id) const {
  if (!CoreBridge::IsSafeTermPresetIdentifier(id)) return;
  StoreFile::Delete(PathOf(id));
}
