/*
 * Creates a surface by name, ties it to a window so that both keep one size, and puts a window in
 * the middle of the primary screen before raising it.
 */
#include "Reports/ReportsWindowFrame.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Reports/ReportsQml.h"
#include "Windows/WindowFront.h"

namespace ReportsWindowFrame {

QQuickItem* Host(QQuickWindow& window, const QString& surface, QSize size, QSize minimum) {
  QQuickItem* root = ReportsQml::Create(surface);
  // The object parent makes the window delete the surface; the item parent is what gets it drawn.
  // Both are needed.
  root->setParent(&window);
  root->setParentItem(window.contentItem());
  window.resize(size);
  window.setMinimumSize(minimum);
  const auto fit = [&window, root] {
    root->setWidth(window.width());
    root->setHeight(window.height());
  };
  QObject::connect(&window, &QWindow::widthChanged, root, fit);
  QObject::connect(&window, &QWindow::heightChanged, root, fit);
  // The two connections report later changes only, so the first size is applied by hand.
  fit();
  return root;
}

void ShowCentred(QQuickWindow& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // An 800 by 600 window moves 400 left and 300 up from the centre. Without a screen the
    // position stays as it was.
    window.setPosition(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
  }
  window.show();
  WindowFront::Restore(window);
}

}  // namespace ReportsWindowFrame
