#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>

// The start-up problems the user chose not to be told about again, in "startup-problems.json".
class StartupProblemsStore {
 public:
  StartupProblemsStore();
  explicit StartupProblemsStore(QString path);

  // The stored identifiers; an empty set when the file is missing or unreadable, or holds anything
  // but an array of texts and nulls.
  QSet<QString> Load() const;
  // Writes the identifiers in ordinal order through a temporary file of its own; input/output
  // failures are ignored and the temporary file removed.
  void Save(const QSet<QString>& problems) const;

 private:
  QString path_;
};
