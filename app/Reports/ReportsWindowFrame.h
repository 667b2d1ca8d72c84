#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>

class QQuickItem;
class QQuickWindow;

// What the report windows share of being a window: a surface that fills it, centring and raising.
namespace ReportsWindowFrame {

// The module's surface of that name, filling the window at the given size and never below the
// minimum.
QQuickItem* Host(QQuickWindow& window, const QString& surface, QSize size, QSize minimum);
// Shown at the centre of the screen, restored and in front.
void ShowCentred(QQuickWindow& window);

}  // namespace ReportsWindowFrame
