#include "Reports/ReportsQml.h"

#include "Look/QmlSurfaces.h"

// Generated with the module's registration. The module is a static library: a reference to the
// function keeps that object file, whose static initialiser registers the module.
void qml_register_types_Pelkovox_Reports();

namespace ReportsQml {

namespace {

void (*volatile moduleRegistration)() = &qml_register_types_Pelkovox_Reports;

}  // namespace

QQuickItem* Create(const QString& name, const QVariantMap& properties) {
  static_cast<void>(moduleRegistration);
  return QmlSurfaces::Create(QStringLiteral("Reports"), name, properties);
}

}  // namespace ReportsQml
