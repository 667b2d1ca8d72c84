/*
 * Takes a snapshot of the core's surfaces and presentations for the given abilities and answers
 * lookups from it, so changed abilities need a new `Ask`.
 */
#include "Shell/Surfaces/SurfaceCatalog.h"

#include <stdexcept>

SurfaceCatalog SurfaceCatalog::Ask(bool canFloatAboveOtherApps, bool canShowOrdinaryWindow, bool forceFallback) {
  return {CoreBridge::OverlaySurfaces(),
          CoreBridge::OverlayPresentations(canFloatAboveOtherApps, canShowOrdinaryWindow, forceFallback)};
}

QString SurfaceCatalog::HowToShow(const QString& surface) const {
  const auto found = Presentations.constFind(surface);
  if (found != Presentations.constEnd()) return found.value();
  // The lookup goes by `Presentations`, while the message lists the names in `Surfaces`.
  throw std::out_of_range((QStringLiteral("surface: ядро не знает поверхности «") + surface +
                           QStringLiteral("»; известны: ") + Surfaces.Surfaces.join(QStringLiteral(", ")))
                              .toStdString());
}
