#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/Network/CookieContainer.h"
#include "Foundation/Network/HttpHandler.h"
#include "Foundation/Network/SessionCookieStore.h"

// A bug-hunt request found no live session.
class SessionMissingException : public std::exception {
 public:
  const char* what() const noexcept override { return "SessionMissingException"; }
};

// The consent a report or bug-hunt request needs was withdrawn just before it would have gone out.
class AdmissionWithdrawnException : public std::exception {
 public:
  const char* what() const noexcept override { return "AdmissionWithdrawnException"; }
};

// The program's one HTTP sender. Every request names a purpose; the core decides whether it may
// go out under the user's consents and with which policy, and the sender carries that out. It
// keeps a few clients that differ only in carrying the session cookies and following redirects.
// The sender and its clients belong to the thread that made it.
class PelkoHttp {
 public:
  // Whether a request of a purpose may go out, and why not.
  class IAdmission {
   public:
    virtual ~IAdmission() = default;
    virtual CoreBridge::NetworkAdmissionRecord MayGo(const QString& purpose) = 0;
  };

  // Asks the core, with the user's consents read at every question. A missing statistics provider
  // answers "not asked yet", a missing report provider no.
  class AsksTheCore : public IAdmission {
   public:
    explicit AsksTheCore(std::function<std::optional<bool>()> statisticsConsent = {},
                         std::function<bool()> reportConsent = {});
    CoreBridge::NetworkAdmissionRecord MayGo(const QString& purpose) override;

   private:
    std::function<std::optional<bool>()> statisticsConsent_;
    std::function<bool()> reportConsent_;
  };

  using HandlerFactory =
      std::function<std::shared_ptr<HttpHandler>(std::shared_ptr<CookieContainer> cookies, bool followRedirects)>;

  // Defaults: a gate asking the core without consents, the process-wide cookie store and
  // `CreateHandler`.
  explicit PelkoHttp(std::shared_ptr<IAdmission> admission = nullptr, SessionCookieStore* cookieStore = nullptr,
                     HandlerFactory handlerFactory = {});
  ~PelkoHttp();
  PelkoHttp(const PelkoHttp&) = delete;
  PelkoHttp& operator=(const PelkoHttp&) = delete;

  // A client that uses cookies only from the given container and follows redirects as told.
  static std::shared_ptr<HttpHandler> CreateHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects);

  // One attempt, completing when the answer's headers have arrived, whatever the status. `cookies`
  // none means the store's own container; `withCredentials` lets the request carry the account's
  // session cookies and authorization; `stillAllowed` is the last consent check of a report or
  // bug-hunt request (none asks the gate again); `followRedirects` false keeps a session request
  // from following any redirect (report and bug-hunt requests never follow one). The account and
  // sign-in requests pass false: a 307 or 308 answer would have their body, which carries the
  // user's password or sign-in token, sent on to whatever address the answer names.
  QCoro::Task<HttpResponse> SendAsync(QString purpose, std::optional<HttpRequest> request,
                                      CancellationToken cancellation = {},
                                      std::shared_ptr<CookieContainer> cookies = nullptr, bool withCredentials = true,
                                      std::function<bool()> stillAllowed = {}, bool followRedirects = true);

  // The session client of one mode, rebuilt (cancelling what the old one has in flight) when the
  // container is not the one it was built for.
  std::shared_ptr<HttpHandler> SessionClient(const std::shared_ptr<CookieContainer>& cookies, bool followRedirects);

  // Lets every client go, cancelling what they still wait for. Idempotent.
  void Dispose();

  int RefusalCount() const;
  QString LastRefusal() const;

 private:
  struct SessionSlot {
    std::shared_ptr<HttpHandler> client;
    std::shared_ptr<CookieContainer> cookies;
  };

  std::shared_ptr<HttpHandler> ReportClient();
  void Refuse(const QString& purpose, const QString& reason);

  std::shared_ptr<IAdmission> admission_;
  SessionCookieStore* cookieStore_;
  HandlerFactory handlerFactory_;
  mutable std::mutex clientLock_;
  SessionSlot following_;
  SessionSlot notFollowing_;
  std::shared_ptr<HttpHandler> general_;
  std::shared_ptr<HttpHandler> report_;
  int refusalCount_ = 0;
  QString lastRefusal_;
};
