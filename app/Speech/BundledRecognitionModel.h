#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/PinnedModelManifest.h"

// A recognition model shipped in the program's own folder, laid out as a registry installation
// would lay it out; it counts as the "tuned" tier.
struct BundledRecognitionModel {
  QString Root;    // the folder of shipped models
  QString Folder;  // Root, "ModelsRegistry", then the model directory
  PinnedModelManifest Manifest;

  bool operator==(const BundledRecognitionModel&) const = default;

  static constexpr auto kRegistryFolder = "ModelsRegistry";

  // The first shipped model that reads, or the one "ModelsRegistry/active" names.
  static std::optional<BundledRecognitionModel> Load(const QString& root);
  static std::optional<BundledRecognitionModel> Read(const QString& root, const QString& folder);
  bool IsInstalled() const;
};
