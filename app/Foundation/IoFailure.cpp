/*
 * Turns errno into an exception, copying the number first because building the message may change
 * it.
 */
#include "Foundation/IoFailure.h"

#include <cerrno>
#include <cstring>

IoFailure IoFailure::FromErrno(const QString& what) {
  const int code = errno;
  return IoFailure(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code)), code);
}
