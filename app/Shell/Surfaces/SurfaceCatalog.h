#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

#include "Foundation/CoreBridge/Interface.h"

// The core's answer about overlay surfaces (the known surfaces, the presentations, the surfaces
// that only float and the ordinary dialogs) with the presentation of each surface for the
// program's abilities.
struct SurfaceCatalog {
  CoreBridge::OverlaySurfacesRecord Surfaces;
  // Surface to presentation name ("floating", "ownWindow" or "trayOnly").
  QMap<QString, QString> Presentations;

  static SurfaceCatalog Ask(bool canFloatAboveOtherApps, bool canShowOrdinaryWindow, bool forceFallback);
  // A surface the presentation map lacks throws std::out_of_range for "surface".
  QString HowToShow(const QString& surface) const;

  bool operator==(const SurfaceCatalog&) const = default;
};
