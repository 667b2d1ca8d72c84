#include "Windows/OverlaySurface.h"

#include <stdexcept>

#include "Foundation/CoreBridge/Interface.h"

namespace {

const CoreBridge::OverlaySurfacesRecord& Known() {
  static const CoreBridge::OverlaySurfacesRecord known = CoreBridge::OverlaySurfaces();
  return known;
}

void Check(const QStringList& known, const QString& name, const char* what) {
  if (known.contains(name, Qt::CaseSensitive)) return;
  throw std::invalid_argument(QStringLiteral("name: Ядро не знает %1 «%2». Известные: %3")
                                  .arg(QString::fromUtf8(what), name, known.join(QStringLiteral(", ")))
                                  .toStdString());
}

}  // namespace

OverlaySurface OverlaySurface::Named(const QString& name) {
  Check(Known().Surfaces, name, "поверхности");
  return OverlaySurface(name);
}

OverlayPresentation OverlayPresentation::Named(const QString& name) {
  Check(Known().Presentations, name, "способа показа");
  return OverlayPresentation(name);
}
