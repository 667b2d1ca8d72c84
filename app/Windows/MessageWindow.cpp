#include "Windows/MessageWindow.h"

#include <stdexcept>

#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

MessageWindow::MessageWindow(const QString& className) : className_(className.toStdU16String()) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.lpfnWndProc = &MessageWindow::WindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className_.c_str();
  if (RegisterClassExW(&windowClass) == 0) {
    const DWORD code = GetLastError();
    if (code != ERROR_CLASS_ALREADY_EXISTS) {
      throw std::logic_error(
          QStringLiteral("не зарегистрировался класс окна «%1», код Windows %2").arg(className).arg(code).toStdString());
    }
  }
  handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, className_.c_str(), className_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (handle_ == nullptr) {
    throw std::logic_error(QStringLiteral("не создалось окно сообщений, код Windows %1").arg(GetLastError()).toStdString());
  }
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageWindow::~MessageWindow() { Dispose(); }

void MessageWindow::Dispose() {
  if (handle_ != nullptr) {
    const HWND window = handle_;
    DestroyWindow(window);
    handle_ = nullptr;
  }
  UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
}

LRESULT MessageWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self == nullptr ? DefWindowProcW(window, message, wParam, lParam) : self->Receive(message, wParam, lParam);
}

LRESULT MessageWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may add handlers (registering the combinations again on unlock does): the list can
  // grow under the loop, so each one runs from a copy of its own.
  for (std::size_t i = 0; i < Handlers.size(); ++i) {
    const auto handler = Handlers[i];
    if (const auto result = handler(message, wParam, lParam)) return *result;
  }
  switch (message) {
    case WM_CLOSE:
    case WM_ENDSESSION:
      Q_EMIT Closing();
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
  }
  // The window may already be gone from the desk's point of view while it is being destroyed.
  return DefWindowProcW(handle_, message, wParam, lParam);
}
