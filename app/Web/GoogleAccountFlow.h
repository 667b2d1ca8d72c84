#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Web/AccountClient.h"

// A Google attempt that failed for a reason the user is told; the message is the key.
class GoogleAccountFailure : public std::runtime_error {
 public:
  explicit GoogleAccountFailure(const QString& messageKey)
      : std::runtime_error(messageKey.toStdString()), messageKey_(messageKey) {}
  const QString& MessageKey() const { return messageKey_; }

 private:
  QString messageKey_;
};

// Signs in with a Google account, or links one to the signed-in account, through the system's
// browser: the service opens its own page for an attempt and the flow polls it until the user is
// done. The program never sees Google credentials. One run at a time per flow.
class GoogleAccountFlow {
 public:
  struct Result {
    AccountClient::Identity User;
    bool Password = false;
    bool CreatedAccount = false;
    bool operator==(const Result&) const = default;
  };

  // Whether the browser was started for the address.
  using BrowserOpener = std::function<bool(const QUrl& address)>;
  // Completes after the duration; a cancellation ends it with OperationCanceledException.
  using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds duration, CancellationToken token)>;

  static constexpr int ExpirySeconds = 300;
  static constexpr int MaxExchanges = 150;
  static constexpr std::chrono::milliseconds PollInterval{2000};
  static constexpr int CancelRequestMs = 5000;

  // Defaults: the process's session cookie store, `OpenBrowser` and a plain timed wait.
  explicit GoogleAccountFlow(std::shared_ptr<PelkoHttp> http, SessionCookieStore* cookies = nullptr,
                             BrowserOpener openBrowser = {}, Wait wait = {});

  // `mode` is "signIn" or "link"; `locale` goes to the service unchanged. Fails with
  // GoogleAccountFailure, with OperationCanceledException when the caller gave up or the session
  // changed meanwhile, or with the failure of a request.
  QCoro::Task<Result> RunAsync(QString mode, QString locale, CancellationToken token);

  static bool OpenBrowser(const QUrl& address);
  static QCoro::Task<void> TimedWait(std::chrono::milliseconds duration, CancellationToken token);
  // The address when it is the service's own browser page of an attempt on the API host.
  static std::optional<QUrl> TrustedBrowser(const QString& text);

  // One POST of the account purpose; an answer outside 2xx is an HttpRequestFailure.
  QCoro::Task<nlohmann::json> RequestAsync(QString endpointName, nlohmann::ordered_json body,
                                           std::shared_ptr<CookieContainer> cookies, CancellationToken token);

  static QString Text(const nlohmann::json& object, const char* key);
  static std::optional<bool> Bool(const nlohmann::json& object, const char* key);

 private:
  QCoro::Task<Result> AttemptAsync(QString mode, QString locale, std::shared_ptr<CookieContainer> captured,
                                   CancellationSource& run, std::optional<nlohmann::ordered_json>& exchange);
  // Throws OperationCanceledException once the run's cancellation fired or the session changed.
  void EnsureCurrent(const CancellationSource& run, const std::shared_ptr<CookieContainer>& captured);

  std::shared_ptr<PelkoHttp> http_;
  SessionCookieStore* cookies_;
  BrowserOpener openBrowser_;
  Wait wait_;
  std::atomic<int> busy_{0};
};
