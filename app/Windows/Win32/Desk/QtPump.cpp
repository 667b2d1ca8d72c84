#include "Windows/Win32/Desk/QtPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <algorithm>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/NoActivateFocus.h"
#include "Windows/Win32/NativeMethods.h"

namespace desk {

bool QtPump::InstallOnUiThread() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() != application->thread()) return false;
  auto* pump = new QtPump();
  pump->setParent(application);
  Desktop::SetUiPoke([pump] { pump->Poke(); });
  if (auto* gui = qobject_cast<QGuiApplication*>(application)) KeepFocusOffNoActivateWindows(*gui);
  return true;
}

void QtPump::Poke() {
  if (pending_.exchange(true)) return;
  QMetaObject::invokeMethod(this, [this] { Drain(); }, Qt::QueuedConnection);
}

void QtPump::Drain() {
  pending_ = false;
  MSG message{};
  while (NativeMethods::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      QCoreApplication::exit(static_cast<int>(message.wParam));
      return;
    }
    NativeMethods::TranslateMessage(&message);
    NativeMethods::DispatchMessageW(&message);
  }
  const auto next = Desktop::Current().NextTimerDelay();
  if (next) QTimer::singleShot(static_cast<int>(std::min<std::int64_t>(*next, 1 << 30)), this, [this] { Poke(); });
}

}  // namespace desk
