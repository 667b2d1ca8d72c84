#include "Speech/RegistryModelInstall.h"

QString RegistryModelInstall::FolderFor(const QString& modelsFolder, const PinnedModelManifest& manifest) {
  return modelsFolder + QLatin1Char('/') + manifest.CacheFolder + QLatin1Char('/') + manifest.ModelDirectory;
}
