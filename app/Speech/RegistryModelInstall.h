#pragma once

#include <QtCore/QString>

#include "Speech/PinnedModelManifest.h"

// Installs models described by pinned manifests, each into a folder of its own.
class RegistryModelInstall {
 public:
  RegistryModelInstall() = delete;

  // The model's folder: the models folder, then the manifest's cache folder, then its model
  // directory. A cache folder or model directory that could lead outside the models folder is
  // refused with an argument failure naming "manifest".
  static QString FolderFor(const QString& modelsFolder, const PinnedModelManifest& manifest);
};
