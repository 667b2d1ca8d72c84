#include "Speech/RegistryModelInstall.h"

#include <stdexcept>

#include "Foundation/ContainedPath.h"

QString RegistryModelInstall::FolderFor(const QString& modelsFolder, const PinnedModelManifest& manifest) {
  // The manifest is downloaded: neither of its folder names may lead out of the models folder.
  const auto cache = ContainedSegments(manifest.CacheFolder);
  const auto model = ContainedSegments(manifest.ModelDirectory);
  if (!cache || !model) throw std::invalid_argument("manifest: папка модели из манифеста ведёт за пределы папки моделей");
  return modelsFolder + QLatin1Char('/') + cache->join(QLatin1Char('/')) + QLatin1Char('/') + model->join(QLatin1Char('/'));
}
