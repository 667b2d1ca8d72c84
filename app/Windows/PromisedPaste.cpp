#include "Windows/PromisedPaste.h"

#include <stdexcept>
#include <utility>

#include "Windows/WindowsClipboard.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

// Checked before the window exists: a window made and dropped at once would end its thread's loop.
QString PromisedText(QString text) {
  if (text.isNull()) throw std::invalid_argument("text");
  return text;
}

}  // namespace

PromisedPaste::PromisedPaste(QString text, std::function<DWORD()> sequence)
    : text_(PromisedText(std::move(text))), sequence_(std::move(sequence)), window_(QStringLiteral("Pelkovox.PasteOwner")) {
  window_.Handlers.push_back([this](UINT message, WPARAM format, LPARAM) { return Receive(message, format); });
}

std::optional<LRESULT> PromisedPaste::Receive(UINT message, WPARAM format) {
  // The window ends with its paste: its thread's message loop goes on.
  if (message == WM_DESTROY) return 0;
  if (message != WM_RENDERFORMAT || format != CF_UNICODETEXT) return std::nullopt;
  if (WindowsClipboard::RenderText(text_)) {
    served_ = true;
    renderedSequence_ = sequence_();
  }
  return 0;
}
