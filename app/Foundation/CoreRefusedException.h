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
  QString Message() const { return QString::fromStdString(message_); }
  // The message without the request, which may hold the user's own text: what the log may keep.
  QString LogMessage() const { return logMessage_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  CoreRefusedException(const QString& entry, const QString& request, const QString& message, const QString& logMessage);

  QString entry_;
  QString request_;
  std::string message_;
  QString logMessage_;
};
