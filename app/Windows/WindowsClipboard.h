#pragma once

#include <QtCore/QString>

#include <optional>

// Unicode text on the system clipboard, its rich text, and whether its owner marked it concealed.
// No state: every operation acts on the clipboard, which it holds open only for that one read or
// write, retrying for about half a second while another program holds it.
class WindowsClipboard {
 public:
  // One of the marks password managers put beside their content is there.
  static bool Concealed();
  std::optional<QString> TryGetText();
  // The "Rich Text Format" content as text.
  std::optional<QString> TryGetRtf();
  // True when the text is now the clipboard's only content. A null text throws
  // std::invalid_argument naming "text".
  bool TrySetText(const QString& text);
};

namespace ClipboardProbe {

bool HasImage();

}  // namespace ClipboardProbe
