/*
 * Gets the feed's address from the core, fetches its text through a replaceable fetcher and parses
 * it into a JSON object. Expected failures of the fetch end as no feed, while other exceptions
 * reach the caller. Download does the default fetcher's work and uses up the sender it is given.
 */
#include "Web/UpdateCheckService.h"

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Web/AnswerBody.h"
#include "Foundation/JsonReader.h"

UpdateCheckService::UpdateCheckService(Fetcher fetcher) : fetcher_(std::move(fetcher)) {
  if (!fetcher_) {
    // Each fetch gets a new PelkoHttp, because Download disposes the one it used.
    fetcher_ = [](QUrl address, CancellationToken cancellation) {
      return Download(std::move(address), std::move(cancellation), std::make_shared<PelkoHttp>());
    };
  }
}

QCoro::Task<std::optional<nlohmann::json>> UpdateCheckService::FetchFeedAsync(CancellationToken cancellation) {
  const QUrl address = CoreBridge::NetworkEndpoint(QStringLiteral("windowsUpdateFeed")).At(QStringLiteral("https"));
  std::optional<QString> text;
  // A cancellation is swallowed as well, so the caller sees it only as none.
  try {
    text = co_await fetcher_(address, cancellation);
  } catch (const HttpRequestFailure&) {
  } catch (const OperationCanceledException&) {
  } catch (const SystemFailureException&) {
  }
  if (!text) co_return std::nullopt;
  nlohmann::json feed = JsonReader::Parse(text->toStdString());
  if (feed.is_discarded() || !feed.is_object()) co_return std::nullopt;
  co_return feed;
}

QCoro::Task<std::optional<QString>> UpdateCheckService::Download(QUrl address, CancellationToken cancellation,
                                                                 std::shared_ptr<PelkoHttp> http) {
  std::optional<HttpRequest> request = HttpRequest{"GET", address, {}, {}};
  HttpResponse response = co_await http->SendAsync(QStringLiteral("version"), std::move(request), cancellation);
  // Status and body are taken before the response and the sender are disposed; a status outside
  // 200 to 299 gives none even when it came with a body.
  const int status = response.StatusCode();
  const QByteArray body = co_await AnswerBody(response, cancellation, kServiceAnswerBytes);
  response.Dispose();
  http->Dispose();
  if (status < 200 || status > 299) co_return std::nullopt;
  co_return QString::fromUtf8(body);
}
