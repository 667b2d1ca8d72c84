#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The history list's filter, in "history-filter.json"; "" means no filter.
class HistoryFilterStore {
 public:
  HistoryFilterStore();
  explicit HistoryFilterStore(QString path);

  // The stored kind when it is one of the known kinds (exact comparison), else "". A missing or
  // unreadable file gives "".
  QString Load(const QStringList& known) const;
  // File failures are ignored.
  void Save(const QString& kind) const;
  // File failures are ignored.
  void ResetToDefault() const;

 private:
  QString path_;
};
