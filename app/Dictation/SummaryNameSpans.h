#pragma once

#include <QtCore/QString>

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

}  // namespace SummaryNameSpans
