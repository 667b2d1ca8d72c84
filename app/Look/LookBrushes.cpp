/*
 * Reads a brush from the QML look resources through one small helper object and returns it as a
 * colour when its text names one.
 */
#include "Look/LookBrushes.h"

#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include "Look/QmlSurfaces.h"

namespace LookBrushes {

std::optional<QColor> Solid(const QString& key) {
  // Made once on the program's engine, which owns it and deletes it with itself.
  static QObject* look = [] {
    QQmlComponent component(&QmlSurfaces::Engine());
    component.setData("import QtQml\nimport Pelkovox.Look\nQtObject { readonly property var brushes: Look.brushes }",
                      QUrl());
    QObject* made = component.create();
    if (made != nullptr) made->setParent(&QmlSurfaces::Engine());
    return made;
  }();
  // The helper is tried once, so after a failed build each later call gives none too.
  if (look == nullptr) return std::nullopt;
  const QJSValue brush = look->property("brushes").value<QJSValue>().property(key);
  // A missing key reads as undefined, which is no string.
  if (!brush.isString()) return std::nullopt;
  const QColor colour(brush.toString());
  return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

}  // namespace LookBrushes
