/*
 * Splits a trimmed manifest line at its first space into hash and path and drops spaces and
 * asterisks before the path; of the hash it checks the length, 64, not the digits.
 */
#include "CommandLine/ManifestLine.h"

ManifestLine ManifestLine::Parse(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return {};
  const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
  if (space < 0) return {};
  const QString hash = trimmed.left(space);
  QString path = trimmed.mid(space + 1);
  qsizetype marks = 0;
  while (marks < path.size() && (path[marks] == QLatin1Char(' ') || path[marks] == QLatin1Char('*'))) ++marks;
  path.remove(0, marks);
  if (hash.size() != 64 || path.isEmpty()) return {};
  return {true, hash, path};
}
