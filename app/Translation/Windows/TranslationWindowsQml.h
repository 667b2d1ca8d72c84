#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQuickItem;

// The translation windows' QML module ("Pelkovox.TranslationWindows") on the program's one engine.
namespace TranslationWindowsQml {

// A new instance of the module's `<name>.qml`; throws when it does not build.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});

}  // namespace TranslationWindowsQml
