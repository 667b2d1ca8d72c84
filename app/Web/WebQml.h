#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

class QQuickItem;

// The surfaces of the account and self-update windows ("Pelkovox.Web").
namespace WebQml {

// A new instance of the module's `<name>.qml` with the given initial properties.
QQuickItem* Create(const QString& name, const QVariantMap& properties = {});

}  // namespace WebQml
