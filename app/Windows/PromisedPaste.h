#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

#include "Windows/MessageWindow.h"
#include "Windows/Win32/Win32Types.h"

// The clipboard's owner for one paste: a hidden window of the thread that pastes, which hands the
// text over when the target reads it (WM_RENDERFORMAT) and remembers that it did. Its handlers run
// whenever that thread's loop runs, so the paster must keep its loop running while it waits.
class PromisedPaste {
 public:
  // `sequence` reads the clipboard's sequence number. A null text throws std::invalid_argument
  // naming "text"; a window that cannot be made, std::logic_error.
  PromisedPaste(QString text, std::function<DWORD()> sequence);
  PromisedPaste(const PromisedPaste&) = delete;
  PromisedPaste& operator=(const PromisedPaste&) = delete;

  HWND Owner() const { return window_.Handle(); }
  // The target has read the text.
  bool Served() const { return served_; }
  // The clipboard still holds the rendered text: nobody wrote to it since.
  bool StillRendered(DWORD sequence) const { return served_ && sequence == renderedSequence_; }

 private:
  std::optional<LRESULT> Receive(UINT message, WPARAM format);

  QString text_;
  std::function<DWORD()> sequence_;
  bool served_ = false;
  DWORD renderedSequence_ = 0;
  MessageWindow window_;  // last, so it goes first, while what its handler reads still exists
};
