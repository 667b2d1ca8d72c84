#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// Surfaces of the program's QML modules ("Pelkovox.<module>") on the program's one QML engine.
namespace QmlSurfaces {

// The one engine for the UI thread, made on first use with the modules' import path.
QQmlEngine& Engine();

// A new instance of the module's file `<name>.qml` with the given initial properties; throws when
// the file does not build.
QQuickItem* Create(const QString& module, const QString& name, const QVariantMap& properties = {});

// Makes the surface the window's whole content: the window takes the given width and the
// surface's height as it changes, and the user cannot resize it.
void HostFixed(QQuickWindow& window, QQuickItem& surface, int width);
// The same, the window taking the surface's width and height as they change; `fitted` runs after
// each fit.
void HostFitted(QQuickWindow& window, QQuickItem& surface, std::function<void()> fitted = {});

}  // namespace QmlSurfaces
