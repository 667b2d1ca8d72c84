#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

#include "Translation/TranslationCatalog.h"

// Downloaded translation models, each in its folder under the translation models folder.
class TranslationModelDownload {
 public:
  // The routes the installed model's "manifest.json" declares; empty when there is no manifest or
  // it cannot be read. `modelsFolder` is the translation models folder (by default the data folder's).
  static QList<TranslationCatalog::Route> InstalledRoutes(const QString& id,
                                                          const std::optional<QString>& modelsFolder = std::nullopt);
};
