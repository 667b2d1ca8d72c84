#pragma once

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

// One server endpoint as the core names it. The path is a template whose placeholders are names
// between curly braces.
struct Endpoint {
  QString Host;
  QString Path;
  QString Method;
  QString Purpose;

  bool operator==(const Endpoint&) const = default;

  // scheme://host/path, the path unchanged.
  QUrl At(const QString& scheme) const;
  // The same after filling every "{name}" with the value, percent-encoded as one path segment;
  // other placeholders stay.
  QUrl At(const QString& name, const QString& value, const QString& scheme) const;
  // The same after filling every pair in order; a "{" left in the path is refused.
  QUrl At(const QList<QPair<QString, QString>>& values, const QString& scheme) const;

 private:
  QUrl Address(const QString& path, const QString& scheme) const;
};
