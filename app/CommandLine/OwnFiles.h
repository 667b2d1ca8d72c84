#pragma once

#include <QtCore/QString>

// The files the program keeps outside its data folder, which a report or a snapshot asked for on
// the command line must never replace: a meeting's sound, named by the meeting's id wherever the
// user keeps the sound, and the single instance's lock and link in the runtime folder.
class OwnFiles {
 public:
  OwnFiles() = delete;

  // What `path` (a file that need not exist yet, links followed) is of the program's, in words
  // that follow "is"; empty when it is none of them.
  static QString KeptElsewhere(const QString& path);
};
