/*
 * Remembers one focused field together with its native window handle, under a mutex, so that
 * another thread can compare that handle with the foreground window without touching a Qt object.
 */
#include "Demonstrations/DemoKeyboardPracticeFocus.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <mutex>

#include "Windows/Win32/NativeMethods.h"

namespace {

struct MarkedPractice {
  std::mutex lock;
  const QQuickItem* field = nullptr;
  HWND window = nullptr;
};

MarkedPractice& MarkedField() {
  static MarkedPractice slot;
  return slot;
}

}  // namespace

void DemoKeyboardPracticeFocus::Mark(const QQuickItem& field, bool focused) {
  QQuickWindow* window = focused ? field.window() : nullptr;
  const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
  MarkedPractice& slot = MarkedField();
  const std::lock_guard guard(slot.lock);
  // A field that loses the focus clears the slot only while it is still the holder, so a late call
  // for field A leaves field B's mark in place.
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
    MarkedPractice& slot = MarkedField();
    const std::lock_guard guard(slot.lock);
    window = slot.window;
  }
  return window != nullptr && NativeMethods::GetForegroundWindow() == window;
}
