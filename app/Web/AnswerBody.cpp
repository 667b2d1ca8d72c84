#include "Web/AnswerBody.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include "Foundation/Network/HttpRequestFailure.h"

namespace {

// Errors below 200 are the connection's; the rest name an answer's status, whose body still came.
bool TransferBroke(QNetworkReply::NetworkError error) {
  return error != QNetworkReply::NoError && static_cast<int>(error) < 200;
}

}  // namespace

QCoro::Task<QByteArray> AnswerBody(HttpResponse& response, CancellationToken cancel) {
  QNetworkReply* reply = response.Reply();
  {
    const auto abort = cancel.Register([target = QPointer(reply)] {
      if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
    });
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
  }
  cancel.ThrowIfCancellationRequested();
  if (TransferBroke(reply->error())) throw HttpRequestFailure(reply->errorString(), std::nullopt);
  co_return reply->readAll();
}
