#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <cstdint>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/HttpHandler.h"

// The largest bodies read whole, by answer kind. The account, sign-in, report and update-feed
// services answer with a few kilobytes of JSON; the bug hunt's board and a report's thread grow
// with their messages, still far below this.
inline constexpr std::int64_t kServiceAnswerBytes = 1024 * 1024;
inline constexpr std::int64_t kHuntAnswerBytes = 8 * 1024 * 1024;

// The whole body of an answer, whatever its status: an error status still has a body to read. A
// transfer that breaks off, or a body that grows beyond `maximumBytes`, is an
// `HttpRequestFailure`; cancelling, or the answer's deadline passing, aborts it.
QCoro::Task<QByteArray> AnswerBody(HttpResponse& response, CancellationToken cancel, std::int64_t maximumBytes);
