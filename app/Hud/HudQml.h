#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQmlEngine;
class QQuickItem;

// The engine that builds the HUD's surfaces from the QML module compiled into the program.
namespace HudQml {

// One engine for the UI thread, made on first use with the module's import path.
QQmlEngine& Engine();
// A new instance of the module's file `<name>.qml` with the given initial properties; throws when
// the file does not build.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});
// The resource path of an icon of the module, e.g. "cross".
QString IconSource(const QString& icon);

}  // namespace HudQml
