#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQmlEngine;
class QQuickItem;

// The engine that builds the HUD's surfaces from the QML module compiled into the program.
namespace HudQml {

// The program's one engine, with the HUD's own types registered.
QQmlEngine& Engine();
// A new instance of the module's file `<name>.qml` with the given initial properties; throws when
// the file does not build.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});
// The resource path of an icon of the module, e.g. "cross".
QString IconSource(const QString& icon);

}  // namespace HudQml
