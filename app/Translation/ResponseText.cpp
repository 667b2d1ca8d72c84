/*
 * Waits for a reply to finish, then turns its state into one of three results: cancellation, a
 * failure or the decoded text.
 */
#include "Translation/ResponseText.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include "Foundation/Network/HttpRequestFailure.h"

QCoro::Task<QString> ResponseText(HttpResponse response, CancellationToken cancel) {
  QNetworkReply* reply = response.Reply();
  {
    // The registration covers the wait alone. `QPointer` guards against a reply destroyed before
    // the callback or its queued call runs, and `invokeMethod` brings the abort to the reply's own
    // thread.
    const auto abort = cancel.Register([target = QPointer(reply)] {
      if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
    });
    // A reply that has already finished emits no further `finished`, so awaiting it would never
    // end.
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
  }
  // Comes before the error test because an aborted reply also carries an error, which would hide
  // the cancellation.
  cancel.ThrowIfCancellationRequested();
  if (reply->error() != QNetworkReply::NoError) throw HttpRequestFailure(reply->errorString(), std::nullopt);
  co_return QString::fromUtf8(reply->readAll());
}
