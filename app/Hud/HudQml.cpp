#include "Hud/HudQml.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <stdexcept>

#include "Hud/HudLevelIndicator.h"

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
  static QQmlEngine* engine = [] {
    qmlRegisterType<HudLevelIndicator>("Pelkovox.Hud", 1, 0, "HudLevelIndicator");
    // Kept until the application object goes: the surfaces it made have gone with their owners
    // by then, and its script heap is freed with it.
    auto* made = new QQmlEngine();
    made->addImportPath(QStringLiteral("qrc:/qt/qml"));
    qAddPostRoutine([] { delete engine; });
    return made;
  }();
  return *engine;
}

QQuickItem* Create(const QString& name, const QVariantMap& properties) {
  QQmlComponent component(&Engine(), QUrl(kModuleFolder + name + QStringLiteral(".qml")));
  QObject* made = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
  auto* item = qobject_cast<QQuickItem*>(made);
  if (item == nullptr) {
    delete made;
    throw std::runtime_error("HUD surface " + name.toStdString() + " does not build: " + component.errorString().toStdString());
  }
  return item;
}

QString IconSource(const QString& icon) { return kModuleFolder + QStringLiteral("icons/") + icon + QStringLiteral(".svg"); }

}  // namespace HudQml
