/*
 * Waits for a network reply to finish and returns its bytes, with three things able to abort it
 * early: the caller's token, the response's deadline and the size cap. All three end in the same
 * finished signal, so the checks after the wait work out which one it was.
 */
#include "Web/AnswerBody.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include <algorithm>
#include <climits>
#include <memory>

#include "Foundation/Network/HttpRequestFailure.h"

namespace {

// Errors below 200 are the connection's; the rest name an answer's status, whose body still came.
bool TransferBroke(QNetworkReply::NetworkError error) {
  // ContentNotFoundError is 203 and answers false, so a 404 page is still read;
  // RemoteHostClosedError is 2 and answers true.
  return error != QNetworkReply::NoError && static_cast<int>(error) < 200;
}

}  // namespace

QCoro::Task<QByteArray> AnswerBody(HttpResponse& response, CancellationToken cancel, std::int64_t maximumBytes) {
  QNetworkReply* reply = response.Reply();
  CancellationSource limited(cancel);
  if (const auto deadline = response.Deadline()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    // A deadline 250 ms in the past gives -250, which becomes 0 and cancels at once; a very
    // distant one is held to what an int can carry.
    limited.CancelAfter(static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX)));
  }
  const CancellationToken token = limited.Token();
  const QPointer target(reply);
  // A body that grows past the cap is cut off at once rather than read to its end.
  const auto tooLarge = std::make_shared<bool>(false);
  const QMetaObject::Connection watch = QObject::connect(
      reply, &QNetworkReply::downloadProgress, reply, [target, tooLarge, maximumBytes](qint64 received, qint64) {
        if (target && received > maximumBytes && !*tooLarge) {
          *tooLarge = true;
          target->abort();
        }
      });
  {
    const auto abort = token.Register([target] {
      // Runs the abort in the reply's thread, whichever thread cancels. The pointer is tested
      // again there because the reply may be gone by then.
      if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
    });
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
  }
  QObject::disconnect(watch);
  // Comes first because an aborted reply also carries an error below 200, which would otherwise
  // turn a cancellation into an HttpRequestFailure.
  token.ThrowIfCancellationRequested();
  // The byte count catches a reply that had finished before the progress watch was connected.
  if (*tooLarge || reply->bytesAvailable() > maximumBytes) {
    throw HttpRequestFailure(QStringLiteral("ответ длиннее %1 байт").arg(maximumBytes), std::nullopt);
  }
  if (TransferBroke(reply->error())) throw HttpRequestFailure(reply->errorString(), std::nullopt);
  co_return reply->readAll();
}
