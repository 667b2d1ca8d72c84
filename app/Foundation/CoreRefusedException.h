#pragma once

#include <QtCore/QString>

#include <exception>
#include <string>

// The one failure of every core wrapper: the core answered nothing, answered something of another
// shape than the wrapper reads, or left out a field the wrapper needs.
class CoreRefusedException : public std::exception {
 public:
  // The refused form; the request text is empty for entries that take none.
  CoreRefusedException(const QString& entry, const QString& request);

  // The missing-field form (the caller throws it).
  static CoreRefusedException MissingField(const QString& entry, const QString& field, const QString& request);

  const QString& Entry() const { return entry_; }
  const QString& Request() const { return request_; }
  // With the request, which may hold the user's own text: for the catcher only.
  QString Message() const { return message_; }
  // The entry and the request's size, never the request: what the log may keep, and so what().
  QString LogMessage() const { return logMessage_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  CoreRefusedException(const QString& entry, const QString& request, const QString& message, const QString& logMessage);

  QString entry_;
  QString request_;
  QString message_;
  QString logMessage_;
  std::string what_;
};
