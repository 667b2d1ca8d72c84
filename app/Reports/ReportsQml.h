#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQuickItem;

// The surfaces of the reports board and the report forms ("Pelkovox.Reports").
namespace ReportsQml {

// A new instance of the module's `<name>.qml` with the given initial properties.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});

}  // namespace ReportsQml
