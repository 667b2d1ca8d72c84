/*
 * Downloads one picture into memory under a size limit and a time limit. FetchAsync checks the
 * address with Allowed, sends the request, and then watches the reply until it finishes, is
 * aborted or proves too large. Refusals and standard exceptions all come back as no value, so the
 * caller cannot tell them apart.
 */
#include "Web/HuntImageFetch.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"

namespace HuntImageFetch {

bool Allowed(const QUrl& address) {
  return address.isValid() && !address.isRelative() && address.scheme() == QLatin1String("https") &&
         address.userInfo().isEmpty();
}

QCoro::Task<std::optional<QByteArray>> FetchAsync(PelkoHttp& http, QUrl address, CancellationToken cancellation) {
  if (!Allowed(address)) co_return std::nullopt;
  // Without the constant the limit is 0, and no picture with any bytes passes.
  const auto limit = CoreBridge::BugReportConstants().value("screenshotMaxBytes", std::int64_t{0});
  CancellationSource source(cancellation);
  const std::int32_t timeout = CoreBridge::NetworkPolicyFor(QStringLiteral("hunt")).ResourceTimeoutSeconds;
  // Seconds become milliseconds: 30 gives 30000. Zero or less sets no time limit here.
  if (timeout > 0) source.CancelAfter(timeout * 1000);
  const CancellationToken token = source.Token();
  try {
    HttpRequest request;
    request.Address = address;
    // A picture named by a server answer never carries the account's session.
    HttpResponse response = co_await http.SendAsync(QStringLiteral("hunt"), std::move(request), token, nullptr, false);
    QNetworkReply* reply = response.Reply();
    const int status = response.StatusCode();
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // A missing length is not refused here; the checks on the received bytes cover it.
    if (status < 200 || status >= 300 || (declared.isValid() && declared.toLongLong() > limit)) co_return std::nullopt;
    // An answer that grows past the limit is cut off at once rather than read to its end.
    const QPointer<QNetworkReply> target(reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [target, limit](qint64 received, qint64) {
      if (target && received > limit) target->abort();
    });
    // invokeMethod runs the abort in the reply's own thread, and the reply may be gone by then,
    // hence the second check.
    const auto abort = token.Register([target] {
      if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
    });
    // Awaiting a signal that has already been emitted would never resume.
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
    if (token.IsCancellationRequested() || reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    // One extra byte reveals an oversized body: with a limit of 10, reading 11 bytes means
    // refusal.
    QByteArray bytes = reply->read(limit + 1);
    if (bytes.size() > limit) co_return std::nullopt;
    co_return bytes;
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

}  // namespace HuntImageFetch
