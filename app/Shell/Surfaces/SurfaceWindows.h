#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>

#include "Foundation/Strings.h"
#include "Shell/Surfaces/SurfaceCatalog.h"
#include "Windows/OverlayWindow.h"

// The windows of the overlay surfaces, by surface name: each factory makes its surface's window
// with the localisation table. The program's table holds the windows this program has; the
// catalogue's other surfaces are what `Missing` reports.
class SurfaceWindows {
 public:
  using Factory = std::function<OverlayWindow(const Strings& strings)>;
  // Keyed by ordinal text.
  using Factories = std::map<QString, Factory>;

  // No localisation table throws std::invalid_argument("strings").
  explicit SurfaceWindows(const Strings* strings);
  SurfaceWindows(const Strings* strings, Factories factories);

  // The program's factories: the HUD window, the prompt popup, the translation windows and the
  // subtitle windows.
  static Factories ProgramFactories();

  const Factories& All() const { return factories_; }
  // The surface's window, made now; none for a surface without a factory.
  OverlayWindow Make(const QString& surface) const;
  // The catalogue's known surfaces without a factory, in the catalogue's order.
  QStringList Missing(const SurfaceCatalog& catalog) const;
  // The factories' surfaces the catalogue does not know, in the table's order.
  QStringList Unknown(const SurfaceCatalog& catalog) const;

 private:
  Strings strings_;
  Factories factories_;
};
