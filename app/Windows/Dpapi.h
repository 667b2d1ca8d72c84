#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Protection of bytes for the current user by the system's data protection: only the same user
// on the same machine can turn a protected blob back. Failures are SystemFailureException of kind
// Refused carrying the Windows code; `what` names the secret in them.
namespace Dpapi {

QByteArray Protect(const QByteArray& bytes, const QString& what);
QByteArray Unprotect(const QByteArray& protectedBytes, const QString& what);

}  // namespace Dpapi
