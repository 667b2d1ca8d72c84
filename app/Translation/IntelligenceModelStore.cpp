#include "Translation/IntelligenceModelStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

#include "Foundation/ContainedPath.h"
#include "Foundation/Stores/StoreFile.h"

IntelligenceModelStore::IntelligenceModelStore(QString root) : root_(std::move(root)) {}

std::optional<QString> IntelligenceModelStore::Folder(const QString& id) const {
  const auto segments = ContainedSegments(id);
  if (!segments || segments->size() != 1) return std::nullopt;
  return root_ + QLatin1Char('/') + segments->first();
}

std::optional<nlohmann::json> IntelligenceModelStore::RawManifest(const QString& id) const {
  const auto folder = Folder(id);
  if (!folder) return std::nullopt;
  try {
    nlohmann::json manifest = StoreFile::ReadObject(*folder + QStringLiteral("/manifest.json"));
    if (!manifest.contains("id") || manifest["id"].is_null()) manifest["id"] = id.toStdString();
    return manifest;
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

std::optional<QList<std::pair<QString, std::int64_t>>> IntelligenceModelStore::Files(const QString& id) const {
  const auto manifest = RawManifest(id);
  if (!manifest) return std::nullopt;
  const auto files = manifest->find("files");
  if (files == manifest->end() || !files->is_array() || files->empty()) return std::nullopt;
  QList<std::pair<QString, std::int64_t>> result;
  for (const auto& file : *files) {
    const auto name = file.is_object() ? file.find("name") : file.end();
    if (!file.is_object() || name == file.end() || !name->is_string()) return std::nullopt;
    const QString relative = QString::fromStdString(name->get<std::string>());
    // A name that leads outside the model's folder makes the model not installed.
    if (!ContainedSegments(relative)) return std::nullopt;
    const auto bytes = file.find("bytes");
    result.append({relative, bytes != file.end() && bytes->is_number_integer() ? bytes->get<std::int64_t>() : 0});
  }
  return result;
}

bool IntelligenceModelStore::IsInstalled(const QString& id) const {
  const auto files = Files(id);
  if (!files) return false;
  return std::all_of(files->begin(), files->end(), [&](const auto& file) {
    const QFileInfo info(*Folder(id) + QLatin1Char('/') + file.first);
    return info.isFile() && (file.second <= 0 || info.size() == file.second);
  });
}

QStringList IntelligenceModelStore::Installed() const {
  QStringList ids;
  for (const QString& name : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (IsInstalled(name)) ids.append(name);
  }
  std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  return ids;
}

std::optional<QString> IntelligenceModelStore::WeightsPath(const QString& id) const {
  if (!IsInstalled(id)) return std::nullopt;
  const auto files = Files(id);
  for (const auto& [name, bytes] : *files) {
    if (name.endsWith(QStringLiteral(".gguf"), Qt::CaseInsensitive)) return *Folder(id) + QLatin1Char('/') + name;
  }
  return std::nullopt;
}

std::optional<QString> IntelligenceModelStore::Chosen() const {
  try {
    return StoreFile::ReadTolerantly<QString>(StoreFile::ReadObject(root_ + QStringLiteral("/chosen.json")), "chosen");
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

void IntelligenceModelStore::Choose(const std::optional<QString>& id) const {
  const QString file = root_ + QStringLiteral("/chosen.json");
  if (!id) {
    StoreFile::DeleteQuietly(file);
    return;
  }
  const nlohmann::json choice = {{"chosen", id->toStdString()}};
  StoreFile::WriteThrough(file, file + QStringLiteral(".new"), QString::fromStdString(choice.dump()));
}

void IntelligenceModelStore::KeepManifest(const QString& id, const QString& text) const {
  const auto folder = Folder(id);
  if (!folder) throw std::invalid_argument("id");
  QDir().mkpath(*folder);
  QFile file(*folder + QStringLiteral("/manifest.json"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
    throw StoreException(StoreFailure::Io, file.errorString().toStdString());
  }
}
