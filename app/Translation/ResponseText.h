#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/HttpHandler.h"

// The whole body of an answer, read as UTF-8 text. Cancelling aborts the transfer; a transfer that
// breaks off is an `HttpRequestFailure` without a status.
QCoro::Task<QString> ResponseText(HttpResponse response, CancellationToken cancel);
