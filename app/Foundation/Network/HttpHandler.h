#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/CookieContainer.h"

class QNetworkAccessManager;
class QNetworkReply;

// One request as its caller builds it. Header names compare without regard to case.
struct HttpRequest {
  QByteArray Method = "GET";
  QUrl Address;
  QList<QPair<QByteArray, QByteArray>> Headers;
  QByteArray Body;

  // Replaces every header of that name.
  void SetHeader(const QByteArray& name, const QByteArray& value);
  void RemoveHeader(const QByteArray& name);
};

class HttpHandler;

// An answer whose status line and headers have arrived; the body is the holder's to read from
// `Reply()`. The client that fetched it lives at least as long.
class HttpResponse {
 public:
  HttpResponse(std::shared_ptr<HttpHandler> handler, QNetworkReply* reply);
  HttpResponse(HttpResponse&&) noexcept;
  HttpResponse& operator=(HttpResponse&&) noexcept;
  ~HttpResponse();

  int StatusCode() const;
  QNetworkReply* Reply() const { return reply_; }
  // When the exchange's time-out ends, body included; none when it has none.
  std::optional<std::chrono::steady_clock::time_point> Deadline() const { return deadline_; }
  void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
  // Lets the answer go; the body is no longer read.
  void Dispose();

 private:
  std::shared_ptr<HttpHandler> handler_;
  QNetworkReply* reply_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

// One HTTP client: with or without a cookie container, following redirects or not. A redirect
// it follows to another origin carries neither the "Authorization" nor the "Cookie" header, and
// one from https to plain http is not followed.
class HttpHandler : public std::enable_shared_from_this<HttpHandler> {
 public:
  static constexpr int MaxRedirects = 10;

  HttpHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects);
  // The same over a network manager of the caller's.
  HttpHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects,
              std::unique_ptr<QNetworkAccessManager> manager);
  ~HttpHandler();
  HttpHandler(const HttpHandler&) = delete;
  HttpHandler& operator=(const HttpHandler&) = delete;

  // Hands the request to the network at once; `ResponseAsync` awaits its answer.
  QNetworkReply* Start(const HttpRequest& request);
  // The answer's status line and headers, after any redirects this client follows. Cancellation
  // gives OperationCanceledException, a failure on the way HttpRequestFailure without a status.
  QCoro::Task<HttpResponse> ResponseAsync(QNetworkReply* started, HttpRequest request, CancellationToken cancel);
  // Aborts every request still waiting for its answer's headers.
  void CancelPendingRequests();

 private:
  void Forget(QNetworkReply* reply);

  std::shared_ptr<CookieContainer> cookies_;
  bool followRedirects_;
  std::unique_ptr<QNetworkAccessManager> manager_;
  std::mutex lock_;
  QList<QPointer<QNetworkReply>> pending_;
};
