#pragma once

#include <QtCore/QString>

// The hints shown once, in "shown-once.json": an object of hint keys to true, such as
// "speakerNamingNotice".
class ShownOnceStore {
 public:
  ShownOnceStore();
  explicit ShownOnceStore(QString path);

  // True only when the file holds true under the key; false also when it cannot be read.
  bool WasShown(const QString& key) const;
  // Sets the key to true, keeping the other true keys; writes nothing when the old file cannot be
  // read, holds a member that is neither a truth value nor null, or the write fails.
  void Remember(const QString& key) const;

 private:
  QString path_;
};
