#pragma once

#include <QtCore/QObject>
#include <QtGui/QWindow>
#include <QtQuick/QQuickWindow>

#include <memory>

// A surface's window with what keeps it alive: the surface object that owns its window
// (`Window()`), or a bare window that owns itself. Whoever holds it holds the window.
struct OverlayWindow {
  std::unique_ptr<QObject> Owner;
  QWindow* Window = nullptr;

  // A surface object whose `Window()` is its toolkit window.
  template <class Surface>
  static OverlayWindow Of(std::unique_ptr<Surface> surface) {
    if (!surface) return {};
    QWindow* window = &surface->Window();
    return {std::move(surface), window};
  }
  static OverlayWindow Own(std::unique_ptr<QWindow> window) {
    QWindow* bare = window.get();
    return {std::move(window), bare};
  }

  explicit operator bool() const { return Window != nullptr; }
};
