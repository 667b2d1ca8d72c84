/*
 * Takes a request from its named purpose to its response headers. SendAsync asks the gate, checks
 * the address of report and hunt requests, applies the core's header policy, picks a client,
 * starts the request, awaits the headers and saves the session cookies. Report and hunt requests
 * have a path of their own, where the last checks and the start happen under two locks.
 * clientLock_ guards the clients and the refusal record; SessionClient and ReportClient take it
 * themselves, so they must not be called with it held.
 */
#include "Foundation/Network/PelkoHttp.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <stdexcept>

#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/SystemFailureException.h"

namespace {

// Report and bug-hunt requests are the guarded ones: checked address, consent re-checked at the
// last moment, never redirected.
bool IsGuarded(const QString& purpose) {
  return purpose == QStringLiteral("report") || purpose == QStringLiteral("hunt");
}

// A report or bug-hunt address: absolute https without user information and, when it speaks for
// the account or is a report, on the reference address's host and default port.
void CheckGuardedAddress(const QString& purpose, const QUrl& address, bool withCredentials, const QUrl& reference) {
  bool acceptable = address.isValid() && !address.isRelative() && address.scheme() == QStringLiteral("https") &&
                    address.userInfo().isEmpty();
  // A hunt request without credentials may go to any https host, with credentials only to the
  // reference host; a report is held to that host either way. On it, no port and :443 pass, :8443
  // does not.
  if (acceptable && (withCredentials || purpose == QStringLiteral("report"))) {
    acceptable = address.port(443) == 443 && address.host() == reference.host();
  }
  if (!acceptable) throw SystemFailureException::Refused(QStringLiteral("недопустимый адрес для отчёта"));
}

}  // namespace

PelkoHttp::AsksTheCore::AsksTheCore(std::function<std::optional<bool>()> statisticsConsent,
                                    std::function<bool()> reportConsent)
    : statisticsConsent_(std::move(statisticsConsent)), reportConsent_(std::move(reportConsent)) {}

CoreBridge::NetworkAdmissionRecord PelkoHttp::AsksTheCore::MayGo(const QString& purpose) {
  try {
    const std::optional<bool> statistics = statisticsConsent_ ? statisticsConsent_() : std::nullopt;
    const bool report = reportConsent_ ? reportConsent_() : false;
    return CoreBridge::NetworkAdmission(purpose, statistics, report);
  } catch (const std::exception& failure) {
    // A consent provider or core call that throws counts as a refusal, so a failure here keeps the
    // request in.
    return {QStringLiteral("ядро не ответило про допуск: ") + QString::fromUtf8(failure.what()), false};
  }
}

// general_ is built by calling handlerFactory_, so handlerFactory_ must stay declared before it.
// Without a cookieStore argument, SessionCookieStore::MakeShared must have run already, or
// get_Shared throws.
PelkoHttp::PelkoHttp(std::shared_ptr<IAdmission> admission, SessionCookieStore* cookieStore,
                     HandlerFactory handlerFactory)
    : admission_(admission ? std::move(admission) : std::make_shared<AsksTheCore>()),
      cookieStore_(cookieStore ? cookieStore : &SessionCookieStore::get_Shared()),
      handlerFactory_(handlerFactory ? std::move(handlerFactory) : HandlerFactory(&PelkoHttp::CreateHandler)),
      general_(handlerFactory_(nullptr, true)) {}

PelkoHttp::~PelkoHttp() { Dispose(); }

std::shared_ptr<HttpHandler> PelkoHttp::CreateHandler(std::shared_ptr<CookieContainer> cookies, bool followRedirects) {
  return std::make_shared<HttpHandler>(std::move(cookies), followRedirects);
}

std::shared_ptr<HttpHandler> PelkoHttp::SessionClient(const std::shared_ptr<CookieContainer>& cookies,
                                                      bool followRedirects) {
  const std::lock_guard guard(clientLock_);
  SessionSlot& slot = followRedirects ? following_ : notFollowing_;
  if (!slot.client || slot.cookies != cookies) {
    // Only requests still waiting for headers are aborted. Answers already handed out hold the old
    // client themselves and can be read on.
    if (slot.client) slot.client->CancelPendingRequests();
    slot.client = handlerFactory_(cookies, followRedirects);
    slot.cookies = cookies;
  }
  return slot.client;
}

std::shared_ptr<HttpHandler> PelkoHttp::ReportClient() {
  const std::lock_guard guard(clientLock_);
  if (!report_) report_ = handlerFactory_(nullptr, false);
  return report_;
}

void PelkoHttp::Dispose() {
  const std::lock_guard guard(clientLock_);
  for (auto* client : {&following_.client, &notFollowing_.client, &general_, &report_}) {
    if (*client) (*client)->CancelPendingRequests();
    client->reset();
  }
  following_.cookies.reset();
  notFollowing_.cookies.reset();
}

int PelkoHttp::RefusalCount() const {
  const std::lock_guard guard(clientLock_);
  return refusalCount_;
}

QString PelkoHttp::LastRefusal() const {
  const std::lock_guard guard(clientLock_);
  return lastRefusal_;
}

// Does not return: the throw is what stops SendAsync. The record is written first, under the lock.
void PelkoHttp::Refuse(const QString& purpose, const QString& reason) {
  {
    const std::lock_guard guard(clientLock_);
    ++refusalCount_;
    lastRefusal_ = reason;
  }
  throw SystemFailureException::Refused(QStringLiteral("наружу по поводу «%1» не пошли: %2").arg(purpose, reason));
}

// The arguments are taken by value because the coroutine goes on after the caller's own variables
// may be gone.
QCoro::Task<HttpResponse> PelkoHttp::SendAsync(QString purpose, std::optional<HttpRequest> request,
                                               CancellationToken cancellation,
                                               std::shared_ptr<CookieContainer> cookies, bool withCredentials,
                                               std::function<bool()> stillAllowed, bool followRedirects) {
  if (purpose.isEmpty()) throw std::invalid_argument("purpose");
  if (!request) throw std::invalid_argument("request");

  // Only a refusal here is counted; a bad address, a missing session or a withdrawn consent throws
  // without touching refusalCount_.
  const auto admission = admission_->MayGo(purpose);
  if (!admission.Allowed) Refuse(purpose, admission.Reason);

  const bool guarded = IsGuarded(purpose);
  QUrl reference;
  if (guarded) {
    reference = CoreBridge::NetworkEndpoint(purpose == QStringLiteral("hunt") ? QStringLiteral("huntMe")
                                                                               : QStringLiteral("bugReport"))
                    .At(QStringLiteral("https"));
    CheckGuardedAddress(purpose, request->Address, withCredentials, reference);
  }

  const auto policy = CoreBridge::NetworkPolicyFor(purpose);
  if (policy.Origin) request->SetHeader("Origin", policy.Origin->toUtf8());
  if (!policy.Cache) request->SetHeader("Cache-Control", "no-cache, no-store");
  // Authorization and session cookies each need two yeses, the policy's and the caller's; a header
  // the caller set by hand is stripped otherwise.
  if (!(policy.Authorization && withCredentials)) request->RemoveHeader("Authorization");
  const bool sessionCookies = policy.Cookies && withCredentials;
  if (!sessionCookies) request->RemoveHeader("Cookie");

  // The limit covers the whole exchange: here the wait for the answer's headers, then, through the
  // answer's deadline, the reading of its body. The caller's own cancellation still holds.
  CancellationSource linked(cancellation);
  // Widened before multiplying, then capped, as CancelAfter is given an int: 30 s gives 30000 ms,
  // while 3000000 s would give 3000000000 and is cut to 2147483647. Zero seconds or less sets
  // neither timer nor deadline.
  const auto limit = std::chrono::milliseconds(std::min<qint64>(qint64{policy.ResourceTimeoutSeconds} * 1000, INT_MAX));
  // Fixed before the start, so waiting for headers uses up the same limit: with 30 s and headers
  // after 12, the body has 18 left.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (policy.ResourceTimeoutSeconds > 0) linked.CancelAfter(static_cast<int>(limit.count()));

  std::shared_ptr<CookieContainer> toSave;
  std::shared_ptr<HttpHandler> client;
  QNetworkReply* started = nullptr;
  if (!guarded) {
    if (sessionCookies) {
      toSave = cookies ? cookies : cookieStore_->get_Cookies();
      client = SessionClient(toSave, followRedirects);
    } else {
      // Dispose empties general_ under this lock and nothing refills it, hence the null check
      // below.
      const std::lock_guard guard(clientLock_);
      client = general_;
    }
    if (!client) throw std::logic_error("PelkoHttp disposed");
    started = client->Start(*request);
  } else {
    // Withdrawing the report consent cannot come between the last check and the start: both
    // happen under the lock the consent is saved under.
    const std::lock_guard consentGuard(ReportConsentStore::Lock());
    // The order is consent lock, store lock, then clientLock_ inside the client getters; other
    // code that nests them must keep it. Both guards end before the co_await, so neither is held
    // while the network answers.
    const std::lock_guard storeGuard(cookieStore_->Lock());
    const auto container = cookies ? cookies : cookieStore_->get_Cookies();
    // A hunt needs a live session even when it carries no credentials. Its address may then be
    // another host, so the session is looked up for the reference address instead. A container
    // other than the store's own counts as no session.
    if (purpose == QStringLiteral("hunt") &&
        !cookieStore_->HasActiveSession(container, withCredentials ? request->Address : reference)) {
      throw SessionMissingException();
    }
    if (sessionCookies) {
      toSave = container;
      client = SessionClient(container, false);
    } else {
      client = ReportClient();
    }
    const bool stillGoes = stillAllowed ? stillAllowed() : admission_->MayGo(purpose).Allowed;
    if (!stillGoes) throw AdmissionWithdrawnException();
    // Catches a cancellation or time-out that came while the locks were being waited for, before
    // anything is sent.
    linked.Token().ThrowIfCancellationRequested();
    started = client->Start(*request);
  }

  // The store outlives the sender, which may be gone by the time the answer comes.
  SessionCookieStore* const store = cookieStore_;
  HttpResponse response = co_await client->ResponseAsync(started, *request, linked.Token());
  if (policy.ResourceTimeoutSeconds > 0) response.SetDeadline(deadline);
  if (toSave) {
    try {
      // Does nothing if the store's container was replaced meanwhile, so a late answer cannot
      // bring back a cleared session.
      store->Save(toSave);
    } catch (...) {
      // A failed save costs the caller the answer, although the server has already handled the
      // request.
      response.Dispose();
      throw;
    }
  }
  co_return response;
}
