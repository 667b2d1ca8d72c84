#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The file set of a recognition model folder, checked before anything reaches the engine: the
// engine ends the process on some broken files, so a torn or wrong download must be refused here,
// in words the user can act on.
class SherpaModelFiles {
 public:
  QString Encoder;
  QString Decoder;
  QString Joiner;
  QString Tokens;

  // The three model files, then the token table.
  static const QStringList FileNames;

  // The checked file set; every failed check is a `SystemFailureException`. An empty directory
  // is an argument error.
  static SherpaModelFiles Open(const QString& directory);
  static bool IsInstalled(const QString& directory);
};
