#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "Windows/Win32/Win32Types.h"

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

  // Everything the clipboard holds, format by format in its order, to be put back later.
  using Content = std::vector<std::pair<UINT, QByteArray>>;
  // Nothing when the clipboard cannot be opened. An enhanced metafile and a palette are kept as
  // their bytes; the bitmap and the old metafile picture are left out, as Windows makes them again
  // from the formats beside them.
  std::optional<Content> TrySave();
  // The clipboard holds exactly the saved content again (nothing, when nothing was saved).
  bool TryRestore(const Content& content);
  // How often the user's content tries to come back while another program holds the clipboard:
  // each try waits half a second for the clipboard by itself, so about five seconds in all.
  static constexpr int GiveBackAttempts = 8;
  static constexpr int GiveBackStepMilliseconds = 100;
  // Like TrySetText, with the marks that keep the text out of the clipboard history, the cloud
  // clipboard and clipboard monitors: for text the user never copied.
  bool TrySetUnrecordedText(const QString& text);
  // Like TrySetUnrecordedText with the text itself to come: `owner` becomes the clipboard's owner,
  // is sent WM_RENDERFORMAT when a program reads the text, and answers with RenderText. A null
  // owner throws std::invalid_argument naming "owner".
  bool TryPromiseUnrecordedText(HWND owner);
  // Puts the text asked for by WM_RENDERFORMAT, without opening the clipboard (the reader holds it
  // open meanwhile). A null text throws std::invalid_argument naming "text".
  static bool RenderText(const QString& text);
  // The copied image as PNG bytes: the "PNG" format as it is, else the device-independent bitmap
  // encoded as PNG. Nothing when there is no readable image.
  std::optional<QByteArray> TryGetImagePng();
  // The paths of the copied files and folders; nothing when no files were copied.
  std::optional<QStringList> TryGetFiles();
};

namespace ClipboardProbe {

bool HasImage();
bool HasUnicodeText();
// Changes with every write to the clipboard.
DWORD Sequence();

}  // namespace ClipboardProbe
