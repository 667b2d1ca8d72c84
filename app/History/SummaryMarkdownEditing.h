#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

// The summary editor's text operations. Each takes a text and a selection (offsets in UTF-16 code
// units) and gives a new text and selection; nothing here depends on the window.
class SummaryMarkdownEditing {
 public:
  struct Selection {
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool operator==(const Selection&) const = default;
  };
  struct Edit {
    QString Text;
    Selection Where;
    bool operator==(const Edit&) const = default;
  };
  struct SelectedLineRange {
    qsizetype First = 0;
    qsizetype Last = 0;
    Selection Where;  // the normalised selection
  };
  // A replacement for the selected text, with the selection it leaves in the whole text.
  struct Replacement {
    QString Text;
    Selection Where;
  };
  // (line, its index counted from 0 at the first selected line) → new line.
  using LineTransformation = std::function<QString(const QString& line, qsizetype index)>;

  SummaryMarkdownEditing() = delete;

  // Style 1 heading, 2 subheading, any other value normal.
  static Edit ApplyParagraphStyle(int style, const QString& text, Selection selection);
  static Edit ToggleList(bool numbered, const QString& text, Selection selection);
  // The marker is "**", "*" or "~~".
  static Edit ToggleInline(const QString& marker, const QString& text, Selection selection);
  static Edit InsertLink(const QString& address, const QString& text, Selection selection);
  static Edit TransformLines(const QString& text, Selection selection, const LineTransformation& transformation);

  static SelectedLineRange SelectedLines(const QString& text, Selection selection);
  static qsizetype LineAt(qsizetype offset, const QStringList& lines);
  static QString WithoutHeadingPrefix(const QString& line);
  static QString WithoutListPrefix(const QString& line);
  static bool HasListPrefix(const QString& line, bool numbered);
  static std::optional<Replacement> TogglingItalic(const QString& selected, qsizetype start);
  static std::optional<Replacement> TogglingBold(const QString& selected, qsizetype start);
  static qsizetype AsteriskRunAtStart(const QString& text);
  static qsizetype AsteriskRunAtEnd(const QString& text);
  static Selection Normalized(Selection selection, const QString& text);
  static Edit Replacing(const QString& text, Selection selection, const QString& replacement, Selection newSelection);
};
