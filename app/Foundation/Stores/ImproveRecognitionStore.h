#pragma once

#include <QtCore/QString>

// The improve-recognition switch, "attenuates" in "improve-recognition.json": the recogniser hears
// the dictation's input attenuated. Off by default.
class ImproveRecognitionStore {
 public:
  ImproveRecognitionStore();
  explicit ImproveRecognitionStore(QString path);

  // Off for a missing or unreadable file.
  bool Load() const;
  // A failure reaches the caller.
  void Save(bool attenuates) const;
  // File failures are ignored.
  void ResetToDefault() const;

 private:
  QString path_;
};
