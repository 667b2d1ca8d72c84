/*
 * Sends requests through a Qt network manager and turns each reply into a coroutine result once
 * its headers are in. Start launches a request and lists its reply in pending_; ResponseAsync
 * waits for the headers, takes the reply off that list, then either hands it over in an
 * HttpResponse or starts the next hop of a redirect. The HttpResponse owns its reply and also
 * holds the handler, so the manager behind the reply stays alive as long as the answer does.
 */
#include "Foundation/Network/HttpHandler.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QIODevice>
#include <QtCore/QObject>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <optional>
#include <utility>

#include "Foundation/Network/BodyReadOnce.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Network/NetworkTransport.h"

namespace {

// Raises `Moved` when a reply's headers arrive or it ends, whichever comes first.
class ReplyWatch : public QObject {
  Q_OBJECT
 public:
  // Both signals are needed: a connection that fails can finish without headers, and a wait on
  // metaDataChanged alone would then not end.
  explicit ReplyWatch(QNetworkReply* reply) {
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::Moved);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::Moved);
  }
 Q_SIGNALS:
  void Moved();
};

bool HasHeaders(const QNetworkReply* reply) {
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// An abort made from the reply's own thread, later: never inside the caller's locks.
void AbortLater(QNetworkReply* reply) {
  // abort() emits finished at once, which could resume ResponseAsync and its Forget while
  // CancelPendingRequests still holds lock_, a mutex that cannot be taken twice. Queueing the call
  // avoids that.
  QMetaObject::invokeMethod(reply, [target = QPointer(reply)] {
    if (target) target->abort();
  }, Qt::QueuedConnection);
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(443) == b.port(443);
}

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The request a redirect leads to, or none when it is not to be followed.
std::optional<HttpRequest> Redirected(const HttpRequest& from, int status, const QUrl& location) {
  if (!location.isValid() || location.isRelative()) return std::nullopt;
  if (from.Address.scheme() == QStringLiteral("https") && location.scheme() != QStringLiteral("https")) return std::nullopt;
  if (location.scheme() != QStringLiteral("https") && location.scheme() != QStringLiteral("http")) return std::nullopt;
  HttpRequest next = from;
  next.Address = location;
  // A POST answered with 302 becomes a GET without a body, while a PUT answered with 302, or
  // anything answered with 307 or 308, is repeated with its method and body.
  if (status == 303 || ((status == 301 || status == 302) && from.Method == "POST")) {
    next.Method = "GET";
    next.Body.clear();
    next.RemoveHeader("Content-Type");
  }
  // Credentials meant for one server never travel to another.
  if (!SameOrigin(from.Address, location)) {
    next.RemoveHeader("Authorization");
    next.RemoveHeader("Cookie");
  }
  return next;
}

}  // namespace

void HttpRequest::SetHeader(const QByteArray& name, const QByteArray& value) {
  RemoveHeader(name);
  Headers.append({name, value});
}

void HttpRequest::RemoveHeader(const QByteArray& name) {
  Headers.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

HttpResponse::HttpResponse(std::shared_ptr<HttpHandler> handler, QNetworkReply* reply)
    : handler_(std::move(handler)), reply_(reply) {}

HttpResponse::HttpResponse(HttpResponse&& other) noexcept
    : handler_(std::move(other.handler_)), reply_(std::exchange(other.reply_, nullptr)), deadline_(other.deadline_) {}

// The old reply is let go before handler_ is replaced, because the old handler may be the last
// owner of the manager that reply belongs to.
HttpResponse& HttpResponse::operator=(HttpResponse&& other) noexcept {
  if (this != &other) {
    Dispose();
    handler_ = std::move(other.handler_);
    reply_ = std::exchange(other.reply_, nullptr);
    deadline_ = other.deadline_;
  }
  return *this;
}

HttpResponse::~HttpResponse() { Dispose(); }

int HttpResponse::StatusCode() const {
  return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

// reply_ is emptied before the abort, so a call re-entered from the reply's signals, or a second
// one, finds nothing to do. Deletion is deferred since this may run inside one of those signals.
void HttpResponse::Dispose() {
  if (auto* reply = std::exchange(reply_, nullptr)) {
    reply->abort();
    reply->deleteLater();
  }
}

HttpHandler::HttpHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects)
    : HttpHandler(std::move(cookies), followRedirects, NetworkTransport::NewManager()) {}

HttpHandler::HttpHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects,
                         std::unique_ptr<QNetworkAccessManager> manager)
    : cookies_(std::move(cookies)), followRedirects_(followRedirects), manager_(std::move(manager)) {
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  if (cookies_) {
    // Qt makes the manager the jar's parent when both live in one thread; left so, the manager's
    // destructor would delete an object the shared_ptr also owns.
    manager_->setCookieJar(cookies_.get());
    // The container belongs to its owner and outlives this client, which only borrows it.
    if (cookies_->parent() == manager_.get()) cookies_->setParent(nullptr);
  }
}

HttpHandler::~HttpHandler() = default;

QNetworkReply* HttpHandler::Start(const HttpRequest& request) {
  QNetworkRequest message(request.Address);
  for (const auto& [name, value] : request.Headers) message.setRawHeader(name, value);
  message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  if (!cookies_) {
    // Without a container nothing is sent from or kept in a jar.
    message.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    message.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  }
  QNetworkReply* reply = nullptr;
  // Everything but a bodiless GET goes through BodyReadOnce, even a POST with an empty body, so
  // that it too refuses to be rewound.
  if (request.Body.isEmpty() && request.Method == "GET") {
    reply = manager_->get(message);
  } else {
    if (message.header(QNetworkRequest::ContentLengthHeader).isNull()) {
      message.setHeader(QNetworkRequest::ContentLengthHeader, request.Body.size());
    }
    auto* body = new BodyReadOnce(request.Body);
    reply = manager_->sendCustomRequest(message, request.Method, body);
    // The network reads the body after this method returns; as the reply's child it lives exactly
    // as long as needed.
    body->setParent(reply);
  }
  const std::lock_guard guard(lock_);
  pending_.append(QPointer(reply));
  return reply;
}

void HttpHandler::Forget(QNetworkReply* reply) {
  const std::lock_guard guard(lock_);
  pending_.removeIf([reply](const QPointer<QNetworkReply>& entry) { return !entry || entry == reply; });
}

void HttpHandler::CancelPendingRequests() {
  const std::lock_guard guard(lock_);
  for (const auto& reply : pending_) {
    if (reply) AbortLater(reply);
  }
}

// The handler must be owned by a shared_ptr, and `self` keeps it alive while the coroutine is
// suspended.
QCoro::Task<HttpResponse> HttpHandler::ResponseAsync(QNetworkReply* started, HttpRequest request,
                                                     CancellationToken cancel) {
  const auto self = shared_from_this();
  // From here the response owns the reply, so each throw below also aborts and deletes it.
  HttpResponse response(self, started);
  for (int redirects = 0;; ++redirects) {
    QNetworkReply* reply = response.Reply();
    {
      const auto abort = cancel.Register([reply] { AbortLater(reply); });
      ReplyWatch watch(reply);
      // The state is checked before waiting because a signal that has already fired is not
      // repeated.
      if (!HasHeaders(reply) && !reply->isFinished()) co_await qCoro(&watch, &ReplyWatch::Moved);
    }
    Forget(reply);
    cancel.ThrowIfCancellationRequested();
    if (!HasHeaders(reply)) {
      // CancelPendingRequests aborts the reply without touching the token, so that kind of
      // cancellation shows only in the reply's error.
      if (reply->error() == QNetworkReply::OperationCanceledError) throw OperationCanceledException();
      throw HttpRequestFailure(reply->errorString(), std::nullopt);
    }
    const int status = response.StatusCode();
    // The count starts at 0, so ten redirects are followed and an eleventh is returned to the
    // caller as it is.
    if (!followRedirects_ || !IsRedirect(status) || redirects == MaxRedirects) co_return response;
    const QByteArray location = reply->rawHeader("Location");
    if (location.isEmpty()) co_return response;
    const auto next = Redirected(request, status, request.Address.resolved(QUrl::fromEncoded(location)));
    if (!next) co_return response;
    // Later hops build on the rewritten request, so headers dropped for another origin stay
    // dropped even if the chain returns to the first.
    request = *next;
    response = HttpResponse(self, Start(request));
  }
}

#include "HttpHandler.moc"
