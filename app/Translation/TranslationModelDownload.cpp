#include "Translation/TranslationModelDownload.h"

#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include <exception>

#include "Foundation/AppFolders.h"
#include "Foundation/ContainedPath.h"

QList<TranslationCatalog::Route> TranslationModelDownload::InstalledRoutes(const QString& id,
                                                                           const std::optional<QString>& modelsFolder) {
  const auto segments = ContainedSegments(id);
  if (!segments) return {};
  QFile manifest(modelsFolder.value_or(AppFolders::get_TranslationModels()) + QLatin1Char('/') +
                 segments->join(QLatin1Char('/')) + QStringLiteral("/manifest.json"));
  if (!manifest.open(QIODevice::ReadOnly)) return {};
  try {
    // The manifest as the only model of a catalogue, read by the catalogue's own reader.
    const nlohmann::json catalogue = {{"models", nlohmann::json::array({nlohmann::json::parse(manifest.readAll().toStdString())})}};
    const auto models = TranslationCatalog::Parse(QString::fromStdString(catalogue.dump()));
    return models.isEmpty() ? QList<TranslationCatalog::Route>() : models.first().Routes;
  } catch (const std::exception&) {
    return {};
  }
}
