#pragma once

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The runs of two words of `text` that `log` holds. The log may tell how long a heard or inserted
// text is, never its words: even two of them in a row are the user's own speech.
inline QStringList HeardWordPairsIn(const QString& log, const QString& text) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList words = text.split(spaces, Qt::SkipEmptyParts);
  QStringList found;
  for (qsizetype i = 0; i + 1 < words.size(); ++i) {
    const QString pair = words[i] + QLatin1Char(' ') + words[i + 1];
    if (log.contains(pair) && !found.contains(pair)) found.append(pair);
  }
  return found;
}
