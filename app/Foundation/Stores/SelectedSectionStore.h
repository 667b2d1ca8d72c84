#pragma once

#include <QtCore/QString>

// The settings section the user looked at last, in "settings-section.txt".
class SelectedSectionStore {
 public:
  SelectedSectionStore();
  explicit SelectedSectionStore(QString path);

  // The stored text, trimmed; empty (never null) when there is none or it cannot be read.
  QString Load() const;
  // A failed write keeps the old section; nothing else depends on it.
  void Save(const QString& section) const;

 private:
  QString path_;
};
