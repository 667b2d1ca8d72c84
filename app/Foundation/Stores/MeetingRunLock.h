#pragma once

#include <QtCore/QString>

// Held by the copy of the program that runs a meeting, from the meeting's start until its sound
// is converted and named by its record: another copy's start then leaves that meeting's record
// and sound alone, whether or not the meeting writes a sound file. The system lets go of it when
// the holder dies, so a file left by a copy that was killed holds nothing.
class MeetingRunLock {
 public:
  // Takes the lock at `path`. A folder that cannot hold it only loses that guard.
  explicit MeetingRunLock(QString path);
  // Lets go and removes the file: only its holder ever writes it.
  ~MeetingRunLock();
  MeetingRunLock(const MeetingRunLock&) = delete;
  MeetingRunLock& operator=(const MeetingRunLock&) = delete;

  // Whether a running copy holds the lock at `path`.
  static bool Held(const QString& path);

 private:
  QString path_;
  int descriptor_ = -1;
};
