#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

#include "Windows/Win32/Win32Types.h"

// A hidden top-level window with a class of its own, whose procedure offers every message to a
// chain of handlers. It is never shown, yet as a top-level window it gets the power, session and
// taskbar broadcasts. It belongs to the thread that made it: its handlers run only there.
class MessageWindow : public QObject {
  Q_OBJECT

 public:
  // A handler answers the message's result when it takes the message, none otherwise.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

  // Registers the class (an existing one is used as it is) and creates the window; failures are
  // std::logic_error with the Windows code.
  explicit MessageWindow(const QString& className);
  ~MessageWindow() override;

  // Appended by the owner, on the owning thread; there is no removal.
  std::vector<Handler> Handlers;

  HWND Handle() const { return handle_; }
  void Dispose();

 Q_SIGNALS:
  // Windows asked the window to close, or the session ends.
  void Closing();

 private:
  static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);

  std::u16string className_;
  HWND handle_ = nullptr;
};
