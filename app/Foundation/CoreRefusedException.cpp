/*
 * Builds the texts of a core failure in two versions, one for the catcher that may quote the
 * request and one for the log.
 */
#include "Foundation/CoreRefusedException.h"

namespace {

QString RefusedHead(const QString& entry) { return QStringLiteral("Ядро отказалось разбирать запрос к ") + entry; }

}  // namespace

// For a request of 12 characters the message ends with the request itself and the log text with
// "(запрос 12 знаков)".
CoreRefusedException::CoreRefusedException(const QString& entry, const QString& request)
    : CoreRefusedException(entry, request, RefusedHead(entry) + QStringLiteral(": ") + request,
                           RefusedHead(entry) + QStringLiteral(" (запрос %1 знаков)").arg(request.size())) {}

// The log text is also stored as a std::string, because what() returns a pointer that must stay
// valid as long as the exception.
CoreRefusedException::CoreRefusedException(const QString& entry, const QString& request, const QString& message,
                                           const QString& logMessage)
    : entry_(entry), request_(request), message_(message), logMessage_(logMessage), what_(logMessage.toStdString()) {}

// One text serves both uses, since it holds only the entry and field names.
CoreRefusedException CoreRefusedException::MissingField(const QString& entry, const QString& field,
                                                        const QString& request) {
  const QString message = QStringLiteral("В ответе ") + entry + QStringLiteral(" нет поля «") + field + QStringLiteral("»");
  return {entry, request, message, message};
}
