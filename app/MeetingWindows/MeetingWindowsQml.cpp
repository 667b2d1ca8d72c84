#include "MeetingWindows/MeetingWindowsQml.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_MeetingWindows();

namespace MeetingWindowsQml {

namespace {

void (*volatile moduleRegistration)() = &qml_register_types_Pelkovox_MeetingWindows;

}  // namespace

QQuickItem* Create(const QString& name, const QVariantMap& properties) {
  static_cast<void>(moduleRegistration);
  return QmlSurfaces::Create(QStringLiteral("MeetingWindows"), name, properties);
}

QQuickItem* Element(QQuickItem& root, const QString& name) {
  return root.objectName() == name ? &root : root.findChild<QQuickItem*>(name);
}

}  // namespace MeetingWindowsQml
