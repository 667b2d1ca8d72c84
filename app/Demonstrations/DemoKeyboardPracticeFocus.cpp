#include "Demonstrations/DemoKeyboardPracticeFocus.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <mutex>

#include "Windows/Win32/NativeMethods.h"

namespace {

struct Marked {
  std::mutex lock;
  const QQuickItem* field = nullptr;
  HWND window = nullptr;
};

Marked& Slot() {
  static Marked slot;
  return slot;
}

}  // namespace

void DemoKeyboardPracticeFocus::Mark(const QQuickItem& field, bool focused) {
  QQuickWindow* window = focused ? field.window() : nullptr;
  const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
  Marked& slot = Slot();
  const std::lock_guard guard(slot.lock);
  if (handle != nullptr) {
    slot.field = &field;
    slot.window = handle;
  } else if (slot.field == &field) {
    slot.field = nullptr;
    slot.window = nullptr;
  }
}

bool DemoKeyboardPracticeFocus::InFront() {
  HWND window = nullptr;
  {
    Marked& slot = Slot();
    const std::lock_guard guard(slot.lock);
    window = slot.window;
  }
  return window != nullptr && NativeMethods::GetForegroundWindow() == window;
}
