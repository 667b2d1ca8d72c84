#include "Windows/Win32/Desk/MirrorKeys.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>

#include "Windows/Win32/Win32Constants.h"

namespace desk::MirrorKeys {

namespace {

int QtKey(UINT vk) {
  if (vk >= 0x41 && vk <= 0x5A) return Qt::Key_A + static_cast<int>(vk - 0x41);
  if (vk >= 0x30 && vk <= 0x39) return Qt::Key_0 + static_cast<int>(vk - 0x30);
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + static_cast<int>(vk - 0x70);
  switch (vk) {
    case VK_SPACE: return Qt::Key_Space;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case 0x2E: return Qt::Key_Delete;
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return Qt::Key_Shift;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return Qt::Key_Control;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return Qt::Key_Alt;
    case VK_LWIN: case VK_RWIN: return Qt::Key_Meta;
    default: return Qt::Key_unknown;
  }
}

Qt::KeyboardModifiers QtModifiers(UINT modifiers) {
  Qt::KeyboardModifiers held;
  if ((modifiers & MOD_ALT) != 0) held |= Qt::AltModifier;
  if ((modifiers & MOD_CONTROL) != 0) held |= Qt::ControlModifier;
  if ((modifiers & MOD_SHIFT) != 0) held |= Qt::ShiftModifier;
  if ((modifiers & MOD_WIN) != 0) held |= Qt::MetaModifier;
  return held;
}

}  // namespace

std::function<void()> Delivery(HWND mirror, UINT vk, bool down, UINT modifiers, char16_t typed) {
  const int key = QtKey(vk);
  const Qt::KeyboardModifiers held = QtModifiers(modifiers);
  const QString text = typed == 0 ? QString() : QString(QChar(typed));
  // The mirror table is looked up when the work runs: its lock is never taken under the desk's.
  return [mirror, key, down, held, text] {
    QPointer<QWindow> window = MirroredWindow(mirror);
    if (!window) return;
    QMetaObject::invokeMethod(
        window.data(),
        [window, key, down, held, text] {
          if (!window) return;
          QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, held, text);
          QGuiApplication::sendEvent(window.data(), &event);
        },
        Qt::QueuedConnection);
  };
}

}  // namespace desk::MirrorKeys
