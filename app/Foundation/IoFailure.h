#pragma once

#include <QtCore/QString>

#include <stdexcept>

// A failure of the file system, with the operating system's error number (errno).
class IoFailure : public std::runtime_error {
 public:
  IoFailure(const QString& message, int code) : std::runtime_error(message.toStdString()), code_(code) {}
  // The failure of the last system call, described as "<what>: <system text>".
  static IoFailure FromErrno(const QString& what);

  int Code() const { return code_; }

 private:
  int code_;
};
