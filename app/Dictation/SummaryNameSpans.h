#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace SummaryNameSpans {

// One run of a summary line: plain text, or a speaker's name.
struct Piece {
  QString Text;
  bool IsName = false;
  bool operator==(const Piece&) const = default;
  QString ToString() const {
    return QStringLiteral("Piece { Text = ") + Text + QStringLiteral(", IsName = ") +
           (IsName ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" }");
  }
};

// A run of a text in UTF-16 units.
struct Span {
  qsizetype Start = 0;
  qsizetype Length = 0;
  bool operator==(const Span&) const = default;
};

// Where the speaker names with these stems stand in the text, in order and merged: a name starts
// at a word start with its stem (letter case as given) and runs on over the letters that follow,
// so an inflected ending belongs to it.
std::vector<Span> Found(const QString& text, const QStringList& stems);

// The whole text as plain runs and name runs, the names found by the core's stems of `names`;
// one plain run when the core gives no stems or refuses.
std::vector<Piece> Pieces(const QString& text, const QStringList& names);

}  // namespace SummaryNameSpans
