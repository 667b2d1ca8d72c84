/*
 * Splits a path on both separators and refuses the whole of it if one segment could step outside.
 */
#include "Foundation/ContainedPath.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

std::optional<QStringList> ContainedSegments(const QString& relative) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  // Empty parts must be kept: /etc splits into an empty segment and etc, and is refused for the
  // first.
  const QStringList segments = relative.split(separators);
  const bool leaves = relative.contains(QLatin1Char(':')) || std::any_of(segments.begin(), segments.end(), [](const QString& s) {
                        return s.isEmpty() || s == QStringLiteral(".") || s == QStringLiteral("..");
                      });
  if (leaves) return std::nullopt;
  return segments;
}

bool IsContainedSegment(const QString& name) {
  const auto segments = ContainedSegments(name);
  return segments && segments->size() == 1;
}
