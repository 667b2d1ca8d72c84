#include "Windows/Win32/Desk/NoActivateFocus.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <memory>

namespace desk {

void KeepFocusOffNoActivateWindows(QGuiApplication& application) {
  auto typing = std::make_shared<QPointer<QWindow>>();
  QObject::connect(&application, &QGuiApplication::focusWindowChanged, &application, [typing](QWindow* focused) {
    if (focused == nullptr) return;
    if (!focused->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
      *typing = focused;
    } else if (*typing && (*typing)->isVisible()) {
      (*typing)->requestActivate();
    }
  });
}

}  // namespace desk
