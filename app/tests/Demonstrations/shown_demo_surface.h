#pragma once

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "qml_warnings.h"

// The shown demonstrations window's surface, which hears the sidebar's clicks; none when no
// demonstrations window is shown.
inline QQuickItem* ShownDemoSurface() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick == nullptr || !quick->isVisible()) continue;
    if (QQuickItem* surface = DrawnWithSignal(quick->contentItem(), "pageClicked(QString)")) return surface;
  }
  return nullptr;
}
