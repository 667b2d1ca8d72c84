#include "Foundation/CoreRefusedException.h"

CoreRefusedException::CoreRefusedException(const QString& entry, const QString& request)
    : CoreRefusedException(entry, request, QStringLiteral("Ядро отказалось разбирать запрос к ") + entry +
                                               QStringLiteral(": ") + request) {}

CoreRefusedException::CoreRefusedException(const QString& entry, const QString& request, const QString& message)
    : entry_(entry), request_(request), message_(message.toStdString()) {}

CoreRefusedException CoreRefusedException::MissingField(const QString& entry, const QString& field,
                                                        const QString& request) {
  return {entry, request, QStringLiteral("В ответе ") + entry + QStringLiteral(" нет поля «") + field + QStringLiteral("»")};
}
