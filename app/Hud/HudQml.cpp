#include "Hud/HudQml.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include "Hud/HudLevelIndicator.h"
#include "Look/QmlSurfaces.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_Hud();

namespace HudQml {

namespace {

const QString kModuleFolder = QStringLiteral("qrc:/qt/qml/Pelkovox/Hud/");
void (*volatile moduleRegistration)() = &qml_register_types_Pelkovox_Hud;

}  // namespace

QQmlEngine& Engine() {
  static_cast<void>(moduleRegistration);
  static const bool registered = [] {
    qmlRegisterType<HudLevelIndicator>("Pelkovox.Hud", 1, 0, "HudLevelIndicator");
    return true;
  }();
  static_cast<void>(registered);
  return QmlSurfaces::Engine();
}

QQuickItem* Create(const QString& name, const QVariantMap& properties) {
  Engine();
  return QmlSurfaces::Create(QStringLiteral("Hud"), name, properties);
}

QString IconSource(const QString& icon) { return kModuleFolder + QStringLiteral("icons/") + icon + QStringLiteral(".svg"); }

}  // namespace HudQml
