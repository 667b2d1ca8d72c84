#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

// The look resources' brushes as C++ code reads them, for windows that colour themselves.
namespace LookBrushes {

// The solid colour of the brush under the key; none for a key without a brush or a brush that is
// not one colour. On the UI thread.
std::optional<QColor> Solid(const QString& key);

}  // namespace LookBrushes
