#pragma once

#include <QtCore/QString>

// One line of a payload manifest in the text form that checksum tools write: "<hash> <path>" or
// "<hash> *<path>".
struct ManifestLine {
  bool IsEntry = false;
  QString Hash;
  // Relative to the payload's root, "/" between folders.
  QString Path;

  bool operator==(const ManifestLine&) const = default;

  // Never fails: a blank line, a comment and anything that is no entry answer IsEntry false.
  static ManifestLine Parse(const QString& line);
};
