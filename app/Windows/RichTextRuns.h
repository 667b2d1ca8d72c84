#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// Runs of text with their font size, bold and italic, read from copied rich text (RTF). The
// document's code page is not consulted: escaped bytes are Windows-1252 punctuation or Latin-1.
namespace RichTextRuns {

struct Run {
  QString Text;
  double FontSize = 12.0;  // points
  bool IsBold = false;
  bool IsItalic = false;
  bool operator==(const Run&) const = default;
};

struct Look {
  double FontSize = 12.0;
  bool IsBold = false;
  bool IsItalic = false;
  bool operator==(const Look&) const = default;
};

QList<Run> From(const std::optional<QString>& rtf);

}  // namespace RichTextRuns
