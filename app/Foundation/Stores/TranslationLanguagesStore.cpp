#include "Foundation/Stores/TranslationLanguagesStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/Stores/StoreFile.h"

TranslationLanguagesStore::Marker TranslationLanguagesStore::ReadMarker(const QString& path) {
  nlohmann::json stored;
  try {
    if (!StoreFile::Exists(path)) return Marker{};
    stored = StoreFile::ReadObject(path);
  } catch (const StoreException& failure) {
    if (failure.Kind() == StoreFailure::WrongKind) throw;
    return Marker{};
  }
  return Marker{StoreFile::Read<std::int32_t>(stored, "version").value_or(0),
                StoreFile::Read<QString>(stored, "freshInterfaceLanguage"), StoreFile::Read<bool>(stored, "selectionIsDurable")};
}

void TranslationLanguagesStore::WriteMarker(const QString& path, const Marker& marker) {
  nlohmann::ordered_json stored;
  stored["version"] = marker.Version;
  stored["freshInterfaceLanguage"] =
      marker.FreshInterfaceLanguage ? nlohmann::ordered_json(marker.FreshInterfaceLanguage->toStdString()) : nullptr;
  stored["selectionIsDurable"] = marker.SelectionIsDurable ? nlohmann::ordered_json(*marker.SelectionIsDurable) : nullptr;
  try {
    StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), QString::fromStdString(stored.dump()));
  } catch (const StoreException& failure) {
    if (failure.Kind() != StoreFailure::Io && failure.Kind() != StoreFailure::Access) throw;
  }
}
