#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QUrl>

#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"

// One screenshot of a bug-hunt report, fetched for the purpose "hunt" through the given sender.
namespace HuntImageFetch {

// Only an absolute https address without user information; the board's pictures may live on any
// such host.
bool Allowed(const QUrl& address);
// The image's bytes; none when the address is not allowed, the answer is not a success, the body
// is larger than the core's "screenshotMaxBytes", the transfer fails or the caller cancels.
QCoro::Task<std::optional<QByteArray>> FetchAsync(PelkoHttp& http, QUrl address, CancellationToken cancellation);

}  // namespace HuntImageFetch
