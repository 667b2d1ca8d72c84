#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// What went wrong with the platform, a service or an engine.
enum class SystemFailureKind : std::int32_t { NotPermitted = 0, NotAvailable = 1, Refused = 2, Busy = 3 };

// The permission a NotPermitted failure names.
enum class SystemPermission : std::int32_t { AudioCapture = 0, Microphone = 1, SpeechRecognition = 2, Accessibility = 3 };

// The program's one failure type for trouble with the platform and the engines. Immutable; built
// only through its factories, with a Russian message composed once.
class SystemFailureException : public std::exception {
 public:
  static SystemFailureException NotPermitted(SystemPermission permission);
  static SystemFailureException NotAvailable(const QString& what);
  static SystemFailureException Refused(const QString& what);
  static SystemFailureException Busy(const QString& what);
  static SystemFailureException Busy(const QString& what, std::int32_t code);
  static SystemFailureException RefusedByWindows(const QString& what, std::int32_t code);
  // An engine bridge's failure text, which may quote the request or the answer after its first
  // ": ": the reason keeps only the text before it and the length of the rest, so no catcher can
  // show or log the quote.
  static SystemFailureException RefusedByEngine(const QString& what, const QString& engineText);

  // The message of a failure; a kind outside the four answers the reason unchanged.
  static QString Describe(SystemFailureKind kind, std::optional<SystemPermission> permission, const QString& reason);

  SystemFailureKind Kind() const { return kind_; }
  const QString& Reason() const { return reason_; }
  std::optional<SystemPermission> Permission() const { return permission_; }
  std::optional<std::int32_t> WindowsCode() const { return windowsCode_; }
  QString Message() const { return QString::fromStdString(message_); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  SystemFailureException(SystemFailureKind kind, QString reason, std::optional<SystemPermission> permission,
                         std::optional<std::int32_t> windowsCode);

  SystemFailureKind kind_;
  QString reason_;
  std::optional<SystemPermission> permission_;
  std::optional<std::int32_t> windowsCode_;
  std::string message_;
};
