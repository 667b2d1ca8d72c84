#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQuickItem;

// The meeting windows' QML module ("Pelkovox.MeetingWindows") on the program's one engine.
namespace MeetingWindowsQml {

// A new instance of the module's `<name>.qml`; throws when it does not build.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});

// The surface itself when it carries the name, else its descendant of that object name; none for
// an unknown name.
QQuickItem* Element(QQuickItem& root, const QString& name);

}  // namespace MeetingWindowsQml
