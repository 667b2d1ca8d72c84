/*
 * Loads and saves a map of part names to font sizes, with the core settling the numbers in both
 * directions. Saving reads, changes, normalises and writes the whole map, so a new size for one
 * part keeps the other parts' sizes. The normalised map is returned whether or not it reached the
 * disk.
 */
#include "Foundation/Stores/PinnedFontStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

nlohmann::json Object(const QMap<QString, double>& sizes) {
  nlohmann::json object = nlohmann::json::object();
  for (auto part = sizes.begin(); part != sizes.end(); ++part) object[part.key().toStdString()] = part.value();
  return object;
}

}  // namespace

PinnedFontStore::PinnedFontStore() : PinnedFontStore(AppFolders::InRoot(QStringLiteral("pinned-fonts.json"))) {}

PinnedFontStore::PinnedFontStore(QString path) : path_(std::move(path)) {}

QMap<QString, double> PinnedFontStore::Load() const {
  try {
    if (StoreFile::Exists(path_)) return CoreBridge::PinnedFontSizes(StoreFile::ReadObject(path_));
  } catch (const StoreException& failure) {
    // Rethrown so that Save, which loads first, also fails and leaves such a file as it is.
    if (failure.Kind() == StoreFailure::WrongKind) throw;
  } catch (const CoreRefusedException&) {
  }
  return CoreBridge::PinnedFontSizes(nlohmann::json::object());
}

QMap<QString, double> PinnedFontStore::Save(const QString& name, double size) const {
  nlohmann::json object = Object(Load());
  object[name.toStdString()] = size;
  const QMap<QString, double> normalised = CoreBridge::PinnedFontSizes(object);
  try {
    StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), QString::fromStdString(Object(normalised).dump()));
  } catch (const StoreException&) {
  }
  return normalised;
}

void PinnedFontStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
