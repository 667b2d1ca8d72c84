/*
 * Keeps each phrase in a JSON file of its own and finds them again by listing the folder, so
 * nothing is cached and each call sees the disk as it is. Saving and deleting first put the id
 * through the name check, because the id becomes part of the path. New ids come from the core,
 * which is given the ids found in the folder plus the reserved names; nothing is written until
 * Save is called.
 */
#include "Foundation/Stores/PhrasePresetStore.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <algorithm>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/PresetFileOrder.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

// What no file name may hold on any system the program runs on.
const QString Forbidden = QStringLiteral("<>:\"/\\|?*");

// The names Windows opens as devices, whatever the case or extension: a file "con.json" is the
// console, not a file. No new phrase takes one as its id.
QStringList DeviceNames() {
  QStringList names{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"), QStringLiteral("nul")};
  for (const QString& port : {QStringLiteral("com"), QStringLiteral("lpt")}) {
    // Thirteen endings for each of the two ports, with the four names above, make 30 names.
    for (const QChar number : QStringLiteral("0123456789¹²³")) names.append(port + number);
  }
  return names;
}

QString TextOr(const nlohmann::json& object, const char* key, const QString& fallback) {
  return StoreFile::ReadTolerantly<QString>(object, key).value_or(fallback);
}

// Throws before a path is built from the id, so "../x" never becomes a path out of the folder;
// `argument` only heads the message.
void RequireSafe(const QString& id, const char* argument) {
  if (!PhrasePresetStore::IsSafeIdentifier(id)) {
    throw std::invalid_argument(std::string(argument) + ": небезопасное имя файла шпаргалки: «" + id.toStdString() + "»");
  }
}

}  // namespace

PhrasePresetStore::PhrasePresetStore() : PhrasePresetStore(AppFolders::InRoot(QStringLiteral("phrase-presets"))) {}

PhrasePresetStore::PhrasePresetStore(QString folder) : folder_(std::move(folder)) {}

bool PhrasePresetStore::IsSafeIdentifier(const QString& id) {
  if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return false;
  // Control characters (below 32) fail together with the forbidden ones; "a/b" fails here by its
  // slash.
  const bool forbidden = std::any_of(id.cbegin(), id.cend(), [](QChar c) { return c.unicode() < 32 || Forbidden.contains(c); });
  return !forbidden && QFileInfo(id).fileName() == id;
}

// Makes no check of its own: Save and Delete call RequireSafe first.
QString PhrasePresetStore::PathOf(const QString& id) const { return folder_ + QLatin1Char('/') + id + QStringLiteral(".json"); }

QList<PhrasePreset> PhrasePresetStore::All() const {
  QList<PhrasePreset> presets;
  const QDir folder(folder_);
  if (!folder.exists()) return presets;
  QStringList paths;
  // Hidden files are listed too: where a leading dot hides a file, the id ".a" passes the name
  // check and its phrase would otherwise be saved but not listed.
  for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
    paths.append(folder.filePath(name));
  }
  paths = PresetFileOrder::Ordinal(std::move(paths));
  for (const QString& path : paths) {
    try {
      const nlohmann::json root = StoreFile::ReadJson(path);
      if (!root.is_object()) continue;
      // The id comes from the content, not from the file name; Save and Delete build their path
      // from it.
      const QString id = TextOr(root, "id", QString());
      if (id.isEmpty()) continue;
      // Only the id is required: {"id": "a"} gives an empty name and text and the direction ru to
      // en.
      presets.append({id, TextOr(root, "name", QString()), TextOr(root, "text", QString()),
                      TextOr(root, "from", QStringLiteral("ru")), TextOr(root, "to", QStringLiteral("en"))});
    } catch (const StoreException&) {
    }
  }
  return presets;
}

void PhrasePresetStore::Save(const PhrasePreset& preset) const {
  RequireSafe(preset.Id, "preset");
  // An ordered_json writes its members in the order they are inserted, so these lines fix the
  // layout of the file.
  nlohmann::ordered_json object;
  object["from"] = preset.From.toStdString();
  object["id"] = preset.Id.toStdString();
  object["name"] = preset.Name.toStdString();
  object["text"] = preset.Text.toStdString();
  object["to"] = preset.To.toStdString();
  StoreFile::Write(PathOf(preset.Id), QString::fromStdString(object.dump(2)));
}

void PhrasePresetStore::Delete(const QString& id) const {
  RequireSafe(id, "id");
  StoreFile::Delete(PathOf(id));
}

QString PhrasePresetStore::MakeIdentifier(const QString& name) const {
  QStringList ids;
  for (const PhrasePreset& preset : All()) ids.append(preset.Id);
  // The core never answers a taken id, and compares ids ignoring case; it makes none with a dot.
  ids.append(DeviceNames());
  return CoreBridge::PhrasePresetIdentifier(name, ids, QUuid::createUuid().toString(QUuid::Id128));
}
