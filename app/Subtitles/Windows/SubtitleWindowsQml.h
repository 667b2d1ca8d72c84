#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQuickItem;

// The subtitle windows' QML module ("Pelkovox.SubtitleWindows") on the program's one engine.
namespace SubtitleWindowsQml {

// A new instance of the module's `<name>.qml`; throws when it does not build.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});

}  // namespace SubtitleWindowsQml
