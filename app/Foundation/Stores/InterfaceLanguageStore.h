#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The interface language the user chose, one code in "interface-language.txt"; no file means the
// interface follows the system.
class InterfaceLanguageStore {
 public:
  InterfaceLanguageStore();
  explicit InterfaceLanguageStore(QString path);

  // The trimmed code; "" without a file or when it cannot be read.
  QString Load() const;
  // Writes the trimmed code; a blank one deletes the file. File failures are ignored.
  void Save(const QString& code) const;
  // The system's languages with the chosen one, if any, put first.
  QStringList Preferred(const QStringList& system) const;

 private:
  QString path_;
};
