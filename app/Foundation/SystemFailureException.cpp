/*
 * Packs a failure kind with a permission, a reason or a platform code into one exception whose
 * message is ready when it is thrown. The factories choose which parts go with each kind and end
 * in the one private constructor, which composes the message through Describe. Catchers can branch
 * on the kind or code without parsing the text.
 */
#include "Foundation/SystemFailureException.h"

namespace {

QString PermissionName(SystemPermission permission) {
  switch (permission) {
    case SystemPermission::AudioCapture: return QStringLiteral("AudioCapture");
    case SystemPermission::Microphone: return QStringLiteral("Microphone");
    case SystemPermission::SpeechRecognition: return QStringLiteral("SpeechRecognition");
    case SystemPermission::Accessibility: return QStringLiteral("Accessibility");
  }
  // Reached by a value outside the enumeration, which is shown as its number.
  return QString::number(static_cast<std::int32_t>(permission));
}

}  // namespace

// The message is composed from the members because the reason parameter has already been moved
// from. Members are initialised in declaration order, so message_ must stay declared after the
// three it reads.
SystemFailureException::SystemFailureException(SystemFailureKind kind, QString reason,
                                               std::optional<SystemPermission> permission,
                                               std::optional<std::int32_t> windowsCode)
    : kind_(kind),
      reason_(std::move(reason)),
      permission_(permission),
      windowsCode_(windowsCode),
      message_(Describe(kind_, permission_, reason_).toStdString()) {}

QString SystemFailureException::Describe(SystemFailureKind kind, std::optional<SystemPermission> permission,
                                         const QString& reason) {
  switch (kind) {
    case SystemFailureKind::NotPermitted:
      // The reason plays no part for this kind; without a permission the text ends after the
      // colon.
      return QStringLiteral("нет разрешения: ") + (permission ? PermissionName(*permission) : QString());
    case SystemFailureKind::NotAvailable: return QStringLiteral("система такого здесь не умеет: ") + reason;
    case SystemFailureKind::Refused: return QStringLiteral("система отказала: ") + reason;
    case SystemFailureKind::Busy: return QStringLiteral("занято: ") + reason;
  }
  return reason;
}

SystemFailureException SystemFailureException::NotPermitted(SystemPermission permission) {
  return {SystemFailureKind::NotPermitted, QString(), permission, std::nullopt};
}

SystemFailureException SystemFailureException::NotAvailable(const QString& what) {
  return {SystemFailureKind::NotAvailable, what, std::nullopt, std::nullopt};
}

SystemFailureException SystemFailureException::Refused(const QString& what) {
  return {SystemFailureKind::Refused, what, std::nullopt, std::nullopt};
}

SystemFailureException SystemFailureException::Busy(const QString& what) {
  return {SystemFailureKind::Busy, what, std::nullopt, std::nullopt};
}

// The code is reachable through WindowsCode() but does not appear in the message, unlike in
// RefusedByWindows.
SystemFailureException SystemFailureException::Busy(const QString& what, std::int32_t code) {
  return {SystemFailureKind::Busy, what, std::nullopt, code};
}

SystemFailureException SystemFailureException::RefusedByWindows(const QString& what, std::int32_t code) {
  return {SystemFailureKind::Refused, what + QStringLiteral(": код Windows ") + QString::number(code), std::nullopt,
          code};
}

SystemFailureException SystemFailureException::RefusedByEngine(const QString& what, const QString& engineText) {
  const qsizetype quote = engineText.indexOf(QStringLiteral(": "));
  QString reason = what + (quote < 0 ? engineText : engineText.left(quote));
  // The count is what follows the separator's two characters: "bad request: hello" has 18
  // characters with the separator at 11, so 18 - 11 - 2 = 5 are reported and "hello" is dropped.
  // Text without a separator is kept whole.
  if (quote >= 0) reason += QStringLiteral(" (ещё %1 знаков)").arg(engineText.size() - quote - 2);
  return Refused(reason);
}
