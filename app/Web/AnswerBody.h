#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/HttpHandler.h"

// The whole body of an answer, whatever its status: an error status still has a body to read. A
// transfer that breaks off is an `HttpRequestFailure`; cancelling aborts it.
QCoro::Task<QByteArray> AnswerBody(HttpResponse& response, CancellationToken cancel);
