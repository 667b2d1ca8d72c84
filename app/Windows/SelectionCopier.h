#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>

#include "Windows/WindowsClipboard.h"

// Copies the selection of the program in front with Ctrl+C, reads it as plain text and as
// Markdown made from its rich text, and gives the user's previous clipboard content back. Blocks the
// calling thread for about 150 ms, longer while another program holds the clipboard; never fails.
class SelectionCopier {
 public:
  struct Selection {
    QString Markdown;
    QString Text;
    bool operator==(const Selection&) const = default;
  };

  explicit SelectionCopier(std::function<void(const QString&)> log = {});

  // `expectedLength` is how long the caller expects the selection to be (0: unknown).
  Selection Copy(std::int32_t expectedLength);

  // The user's clipboard content could not be put back: another program held the clipboard too long.
  // Runs on the copying thread.
  std::function<void()> ClipboardNotGivenBack;

 private:
  void GiveBack(const WindowsClipboard::Content& saved);
  QString MarkdownOf(const std::optional<QString>& rtf);

  WindowsClipboard clipboard_;
  std::function<void(const QString&)> log_;
};
