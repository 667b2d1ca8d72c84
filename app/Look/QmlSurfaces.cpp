#include "Look/QmlSurfaces.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QtCore/QCoreApplication>

#include <cmath>
#include <stdexcept>

#include "Look/RefusedNetworkAccess.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_Look();

namespace QmlSurfaces {

namespace {

void (*volatile lookRegistration)() = &qml_register_types_Pelkovox_Look;

}  // namespace

QQmlEngine& Engine() {
  static QQmlEngine* engine = [] {
    // Kept until the application object goes: the surfaces it made have gone with their owners
    // by then, and its script heap is freed with it.
    auto* made = new QQmlEngine();
    made->addImportPath(QStringLiteral("qrc:/qt/qml"));
    static RefusedNetworkAccess refused;
    made->setNetworkAccessManagerFactory(&refused);
    qAddPostRoutine([] { delete engine; });
    return made;
  }();
  return *engine;
}

QQuickItem* Create(const QString& module, const QString& name, const QVariantMap& properties) {
  static_cast<void>(lookRegistration);
  const QUrl file(QStringLiteral("qrc:/qt/qml/Pelkovox/") + module + QLatin1Char('/') + name + QStringLiteral(".qml"));
  QQmlComponent component(&Engine(), file);
  QObject* made = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
  auto* item = qobject_cast<QQuickItem*>(made);
  if (item == nullptr) {
    delete made;
    throw std::runtime_error("surface " + name.toStdString() + " does not build: " + component.errorString().toStdString());
  }
  return item;
}

void HostFixed(QQuickWindow& window, QQuickItem& surface, int width) {
  surface.setParent(&window);
  surface.setParentItem(window.contentItem());
  surface.setWidth(width);
  const auto fit = [&window, &surface, width] {
    const QSize size(width, static_cast<int>(std::ceil(surface.implicitHeight())));
    surface.setHeight(size.height());
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.resize(size);
  };
  QObject::connect(&surface, &QQuickItem::implicitHeightChanged, &window, fit);
  fit();
}

void HostFitted(QQuickWindow& window, QQuickItem& surface, std::function<void()> fitted) {
  surface.setParent(&window);
  surface.setParentItem(window.contentItem());
  const auto fit = [&window, &surface, fitted = std::move(fitted)] {
    const QSize size(static_cast<int>(std::ceil(surface.implicitWidth())),
                     static_cast<int>(std::ceil(surface.implicitHeight())));
    surface.setSize(size);
    window.setMinimumSize(size);
    window.setMaximumSize(size);
    window.resize(size);
    if (fitted) fitted();
  };
  QObject::connect(&surface, &QQuickItem::implicitWidthChanged, &window, fit);
  QObject::connect(&surface, &QQuickItem::implicitHeightChanged, &window, fit);
  fit();
}

}  // namespace QmlSurfaces
