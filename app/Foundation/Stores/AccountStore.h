#pragma once

#include <QtCore/QString>

// The signed-in account's e-mail and name, in "account.json"; the file exists while signed in.
class AccountStore {
 public:
  AccountStore();
  explicit AccountStore(QString path);

  // The text of "email" or "name"; "" when there is none to read.
  QString Read(const QString& key) const;
  // Writes {"email", "name"} through a temporary file; failures reach the caller.
  void Remember(const QString& email, const QString& name) const;
  // Deletes the file; input/output failures are ignored.
  void Forget() const;

 private:
  QString path_;
};
