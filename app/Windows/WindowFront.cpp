#include "Windows/WindowFront.h"

#include <QtGui/QWindow>

namespace WindowFront {

void Restore(QWindow& window) {
  window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
  window.raise();
  window.requestActivate();
}

}  // namespace WindowFront
