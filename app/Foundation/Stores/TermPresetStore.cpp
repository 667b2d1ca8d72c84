#include "Foundation/Stores/TermPresetStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <set>
#include <utility>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/PresetFileOrder.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Strings.h"
#include "Foundation/SystemFailureException.h"
#include "Foundation/JsonReader.h"

namespace {

using nlohmann::json;

// The shipped presets are the program's own files: one that does not parse is skipped, never moved.
std::optional<json> ShippedPreset(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  json parsed = JsonReader::Parse(file.readAll().toStdString());
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::optional<json> UserPreset(const QString& path) {
  try {
    return StoreFile::ReadJson(path);
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

QString IdOf(const json& preset) { return StoreFile::ReadTolerantly<QString>(preset, "id").value_or(QString()); }

// A preset whose "id" is there but is no text cannot be told apart from the others.
bool HasUnfitId(const json& preset) {
  const auto id = preset.find("id");
  return id != preset.end() && !id->is_null() && !id->is_string();
}

QString BuiltInPresetsFolder() {
  try {
    return ProgramFolder() + QStringLiteral("/TermPresets");
  } catch (const SystemFailureException&) {
    // No program folder, no shipped presets.
    return QString();
  }
}

}  // namespace

TermPresetStore::TermPresetStore()
    : TermPresetStore(AppFolders::InRoot(QStringLiteral("term-presets")), BuiltInPresetsFolder()) {}

TermPresetStore::TermPresetStore(QString userFolder, QString builtInFolder)
    : userFolder_(std::move(userFolder)), builtInFolder_(std::move(builtInFolder)) {}

QString TermPresetStore::FileIn(const QString& folder, const QString& id) const {
  return folder + QLatin1Char('/') + id + QStringLiteral(".json");
}

json TermPresetStore::Read(const QString& folder) const {
  json presets = json::array();
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return presets;
  QStringList paths;
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
    paths.append(dir.filePath(name));
  }
  paths = PresetFileOrder::Collated(std::move(paths));
  const bool shipped = folder == builtInFolder_;
  for (const QString& path : paths) {
    const std::optional<json> preset = shipped ? ShippedPreset(path) : UserPreset(path);
    if (!preset || !preset->is_object()) continue;
    if (HasUnfitId(*preset)) {
      // Set aside as a damaged file is; the other presets still show.
      if (!shipped) StoreFile::SetAsideBroken(path, QStringLiteral("опознаватель набора не текст"));
      continue;
    }
    presets.push_back(*preset);
  }
  return presets;
}

json TermPresetStore::Everything() const {
  json presets = Read(userFolder_);
  std::set<QString> mine;
  for (const json& preset : presets) {
    const QString id = IdOf(preset);
    if (!id.isEmpty()) mine.insert(id);
  }
  for (const json& preset : Read(builtInFolder_)) {
    const QString id = IdOf(preset);
    if (id.isEmpty() || !mine.count(id)) presets.push_back(preset);
  }
  return presets;
}

bool TermPresetStore::IsBuiltIn(const QString& id) const {
  return !builtInFolder_.isEmpty() && QFile::exists(FileIn(builtInFolder_, id));
}

bool TermPresetStore::IsMine(const QString& id) const { return QFile::exists(FileIn(userFolder_, id)); }

QString TermPresetStore::ShownName(const nlohmann::json& preset, const Strings& strings) const {
  const auto text = [&preset](const char* key) {
    const auto found = preset.find(key);
    return found != preset.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  const QString id = text("id");
  if (!id.isEmpty() && IsBuiltIn(id) && !IsMine(id)) {
    try {
      const QString key = CoreBridge::TermPresetConstants().InterfaceNamePrefix + id;
      if (key != id && strings.Has(key)) return strings.get_Item(key);
    } catch (const std::exception&) {
      // Without the core's prefix the preset keeps the name its file gives.
    }
  }
  const QString name = text("name");
  return name.isEmpty() ? id : name;
}

void TermPresetStore::Save(const QString& id, const json& preset) const {
  if (id.isEmpty()) throw std::invalid_argument("id: пустой опознаватель набора терминов");
  if (preset.is_null()) throw std::invalid_argument("preset: нет набора терминов");
  QDir().mkpath(userFolder_);
  if (!CoreBridge::IsSafeTermPresetIdentifier(id)) {
    throw SystemFailureException::Refused(QStringLiteral("опознаватель «") + id + QStringLiteral("» не годится для имени файла"));
  }
  const QString path = FileIn(userFolder_, id);
  StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), QString::fromStdString(preset.dump()));
}

void TermPresetStore::Forget(const QString& id) const {
  if (!CoreBridge::IsSafeTermPresetIdentifier(id)) return;
  try {
    StoreFile::Delete(FileIn(userFolder_, id));
  } catch (const StoreException&) {
  }
}

json TermPresetStore::ActiveTermList(const QString& presetId, const QString& language, bool includesGeneral) const {
  try {
    return CoreBridge::ActiveTerms(Read(userFolder_), presetId, language, includesGeneral);
  } catch (const CoreRefusedException&) {
    return json::array();
  }
}

QString TermPresetStore::SubstituteBlindly(const QString& text, const QString& presetId, const QString& language,
                                           bool includesGeneral) const {
  if (text.isNull()) throw std::invalid_argument("text: нет текста");
  const json terms = ActiveTermList(presetId, language, includesGeneral);
  if (!terms.is_array() || terms.empty()) return text;
  try {
    const CoreBridge::TermFixPlan plan = CoreBridge::PlanTermFixes(terms, text);
    const QList<CoreBridge::TermFix> fixes = plan.Certain + plan.Questions;
    if (fixes.isEmpty()) return text;
    return CoreBridge::ReplacementsApply(fixes, text);
  } catch (const CoreRefusedException&) {
    return text;
  }
}
