#pragma once

#include <QtCore/QString>

// The switch that lowers other applications' sound while the user dictates, in
// "improve-recognition.json"; off by default.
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
