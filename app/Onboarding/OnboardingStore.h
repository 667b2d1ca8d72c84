#pragma once

#include <QtCore/QString>

// The first-run wizard's progress in "onboarding.txt": the step reached, or "finished".
class OnboardingStore {
 public:
  static inline const QString kFinished = QStringLiteral("finished");

  OnboardingStore();
  explicit OnboardingStore(QString path);

  // The trimmed text; "" without a file or when it cannot be read.
  QString Load() const;
  // A blank marker leaves the file as it is. File failures are ignored.
  void Save(const QString& marker) const;
  void Reset() const;

 private:
  QString path_;
};
