/*
 * Runs a Google sign-in or link as a sequence of requests around a page in the user's browser.
 * RunAsync admits one run, captures the session's cookie container and owns the cleanup;
 * AttemptAsync starts the attempt, opens the page and polls through RequestAsync until the service
 * answers something other than pending. Once the start request has answered, exchange carries the
 * attempt's id and secret back to RunAsync, which uses them to withdraw a failed attempt. The
 * captured container stands for the session throughout: if the store holds another one, the run
 * counts as given up.
 */
#include "Web/GoogleAccountFlow.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QCoro/QCoroFuture>
#include <QtCore/QTimer>

#include <sodium.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <vector>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Web/AnswerBody.h"
#include "Windows/ShellOpen.h"
#include "Foundation/JsonReader.h"

namespace {

using nlohmann::json;

const QString kUnavailable = QStringLiteral("google.error.unavailable");
const QString kTimeout = QStringLiteral("google.error.timeout");
const QString kLink = QStringLiteral("google.error.link");

bool IsAttemptId(const QString& id) {
  return id.size() == 64 && std::all_of(id.begin(), id.end(), [](QChar c) {
           return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
         });
}

// The attempt's secret and digest. A refusal names only the entry: its request holds the bytes
// the secret is made of, which no log may keep.
std::pair<QString, QString> SecretOf(std::vector<std::uint8_t>& random) {
  try {
    std::pair<QString, QString> attempt = CoreBridge::GoogleAttempt(random);
    // sodium_memzero is used because the compiler may drop a plain fill of a buffer that is not
    // read again. The handler below wipes it as well before throwing.
    sodium_memzero(random.data(), random.size());
    return attempt;
  } catch (const CoreRefusedException&) {
    sodium_memzero(random.data(), random.size());
    throw CoreRefusedException(QStringLiteral("pelko_google_attempt"), QString());
  }
}

// Clears the busy flag however the run ends.
struct BusyFlag {
  // Refers to the flow's own counter, so the flow has to outlive its run.
  std::atomic<int>& flag;
  ~BusyFlag() { flag.store(0); }
};

}  // namespace

GoogleAccountFlow::GoogleAccountFlow(std::shared_ptr<PelkoHttp> http, SessionCookieStore* cookies,
                                     BrowserOpener openBrowser, Wait wait)
    : http_(std::move(http)),
      cookies_(cookies ? cookies : &SessionCookieStore::get_Shared()),
      openBrowser_(openBrowser ? std::move(openBrowser) : BrowserOpener(&GoogleAccountFlow::OpenBrowser)),
      wait_(wait ? std::move(wait) : Wait(&GoogleAccountFlow::TimedWait)) {
  if (!http_) throw std::invalid_argument("http");
}

bool GoogleAccountFlow::OpenBrowser(const QUrl& address) {
  return ShellOpen(address.toString(QUrl::FullyEncoded));
}

QCoro::Task<void> GoogleAccountFlow::TimedWait(std::chrono::milliseconds duration, CancellationToken token) {
  // Checked at both ends: an already cancelled token starts no timer, and the check after the
  // await tells a wait that was cut short from one that ran out, since both finish through the
  // same timeout.
  token.ThrowIfCancellationRequested();
  QTimer timer;
  timer.setSingleShot(true);
  // A cancellation, from whatever thread, cuts the wait short on the timer's own thread.
  const auto cut = token.Register([target = QPointer<QTimer>(&timer)] {
    QMetaObject::invokeMethod(target, [target] {
      if (target) target->start(0);
    }, Qt::QueuedConnection);
  });
  // The timer's signal carries the toolkit's private tag, which an awaited signal would hold as a
  // dangling reference; a promise finished by it is awaited instead.
  QPromise<void> elapsed;
  QFuture<void> done = elapsed.future();
  elapsed.start();
  QObject::connect(&timer, &QTimer::timeout, &timer, [&elapsed] {
    if (!elapsed.future().isFinished()) elapsed.finish();
  });
  // The timer takes an int of milliseconds, so a longer duration is capped at INT_MAX, about 24.8
  // days.
  timer.start(static_cast<int>(std::min<std::int64_t>(duration.count(), INT_MAX)));
  co_await done;
  token.ThrowIfCancellationRequested();
}

// Returns nothing unless the scheme, host and path all match exactly; a query is not examined and
// stays in the address.
std::optional<QUrl> GoogleAccountFlow::TrustedBrowser(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QUrl address(text, QUrl::StrictMode);
  if (!address.isValid() || address.isRelative()) return std::nullopt;
  const QString host = CoreBridge::NetworkEndpoint(QStringLiteral("googleStart")).Host;
  if (!text.startsWith(QStringLiteral("https://") + host + QLatin1Char('/'))) return std::nullopt;
  if (address.scheme() != QStringLiteral("https")) return std::nullopt;
  if (address.host() != host || address.authority() != host) return std::nullopt;
  if (!address.userInfo().isEmpty()) return std::nullopt;
  if (address.path() != QStringLiteral("/api/account/pelkovox/google-app/browser")) return std::nullopt;
  return address;
}

QString GoogleAccountFlow::Text(const json& object, const char* key) {
  return AccountClient::Text(&object, key);
}

// Nothing is returned for a missing or non-boolean member, so callers can tell it from false; 1
// and "true" do not count as booleans.
std::optional<bool> GoogleAccountFlow::Bool(const json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

QCoro::Task<json> GoogleAccountFlow::RequestAsync(QString endpointName, nlohmann::ordered_json body,
                                                  std::shared_ptr<CookieContainer> cookies, CancellationToken token) {
  const Endpoint endpoint = CoreBridge::NetworkEndpoint(endpointName);
  const CoreBridge::NetworkPolicy policy = CoreBridge::NetworkPolicyFor(endpoint.Purpose);
  // Linked to the caller's token and given the policy's limit, so one token covers both sending
  // and reading the body. A policy value of 0 sets no limit of its own.
  CancellationSource limited(token);
  if (policy.ResourceTimeoutSeconds > 0) {
    // Multiplied in 64 bits and then capped: 30 s gives 30000, while 2147484 s would exceed the
    // int range and becomes INT_MAX.
    limited.CancelAfter(static_cast<int>(std::min<qint64>(qint64{policy.ResourceTimeoutSeconds} * 1000, INT_MAX)));
  }
  HttpRequest request;
  request.Method = endpoint.Method.toUtf8();
  request.Address = endpoint.At(QStringLiteral("https"));
  request.SetHeader("Content-Type", "application/json; charset=utf-8");
  request.Body = QByteArray::fromStdString(body.dump());
  std::optional<HttpRequest> outgoing = std::move(request);
  HttpResponse response =
      co_await http_->SendAsync(endpoint.Purpose, std::move(outgoing), limited.Token(), cookies, true, {}, false);
  const int status = response.StatusCode();
  if (status < 200 || status > 299) {
    response.Dispose();
    throw HttpRequestFailure(QStringLiteral("вход через Google: ответ ") + QString::number(status), status);
  }
  const QByteArray text = co_await AnswerBody(response, limited.Token(), kServiceAnswerBytes);
  response.Dispose();
  // A body that is not JSON at all fails with the parser's error.
  json answer = JsonReader::Parse(text.toStdString());
  if (answer.is_discarded()) throw json::parse_error::create(101, 0, "не JSON", nullptr);
  // Valid JSON that is not an object, such as a list, is a failure shown to the user, unlike text
  // that does not parse.
  if (!answer.is_object()) throw GoogleAccountFailure(kUnavailable);
  co_return answer;
}

void GoogleAccountFlow::EnsureCurrent(const CancellationSource& run, const std::shared_ptr<CookieContainer>& captured) {
  // Compares the container's identity, not its cookies: cookies changing inside the same container
  // do not end the run.
  if (run.Token().IsCancellationRequested() || cookies_->get_Cookies() != captured) throw OperationCanceledException();
}

QCoro::Task<GoogleAccountFlow::Result> GoogleAccountFlow::RunAsync(QString mode, QString locale,
                                                                   CancellationToken token) {
  if (mode != QLatin1String("signIn") && mode != QLatin1String("link")) throw std::invalid_argument("mode");
  // The exchange returns the old value, so 1 means another run is active. The guard is created
  // only after this test; otherwise a refused second call would clear the first run's flag.
  if (busy_.exchange(1) == 1) throw GoogleAccountFailure(kUnavailable);
  const BusyFlag busy{busy_};
  const bool signIn = mode == QLatin1String("signIn");
  const std::shared_ptr<CookieContainer> captured = cookies_->get_Cookies();
  // Fires with the caller's token and also with the attempt's own deadline. Keeping the two apart
  // lets the end of this method tell giving up from running out of time.
  CancellationSource run(token);
  SessionCookieStore* const store = cookies_;
  // A sign-in the caller gives up leaves no half-made session behind.
  const CancellationToken::Registration forget = token.Register([signIn, store, captured] {
    if (signIn) store->Clear(captured);
  });
  std::optional<nlohmann::ordered_json> exchange;
  std::exception_ptr failure;
  try {
    co_return co_await AttemptAsync(mode, locale, captured, run, exchange);
  } catch (...) {
    // A handler cannot contain co_await, so the exception is kept and the cleanup request is made
    // after the block.
    failure = std::current_exception();
  }
  // Taken before the clear below, which acts on the same store this compares.
  const bool gaveUp = token.IsCancellationRequested() || cookies_->get_Cookies() != captured;
  // A failed link leaves the session alone, because the user was signed in before it began.
  if (signIn) cookies_->Clear(captured);
  if (exchange) {
    // Not linked to the caller's token, which may already be cancelled and would stop this request
    // at once. It gets 5000 ms instead.
    CancellationSource brief;
    brief.CancelAfter(CancelRequestMs);
    try {
      co_await RequestAsync(QStringLiteral("googleCancel"), *exchange, captured, brief.Token());
    } catch (...) {
      // The service lets an attempt lapse by itself; telling it sooner is only a courtesy.
    }
  }
  if (gaveUp) throw OperationCanceledException();
  try {
    std::rethrow_exception(failure);
  } catch (const OperationCanceledException&) {
    // The caller has not given up at this point, so a cancellation came from a time limit: the
    // attempt's deadline reads as a timeout, a single request's limit as an unavailable service.
    // Other exceptions pass through unchanged.
    throw GoogleAccountFailure(run.Token().IsCancellationRequested() ? kTimeout : kUnavailable);
  }
}

QCoro::Task<GoogleAccountFlow::Result> GoogleAccountFlow::AttemptAsync(QString mode, QString locale,
                                                                       std::shared_ptr<CookieContainer> captured,
                                                                       CancellationSource& run,
                                                                       std::optional<nlohmann::ordered_json>& exchange) {
  run.Token().ThrowIfCancellationRequested();
  std::vector<std::uint8_t> random(32);
  randombytes_buf(random.data(), random.size());
  const std::pair<QString, QString> attempt = SecretOf(random);
  const QString& secret = attempt.first;
  const QString& hash = attempt.second;

  nlohmann::ordered_json start;
  start["secretHash"] = hash.toStdString();
  start["mode"] = mode.toStdString();
  start["locale"] = locale.toStdString();
  // Sent without the run's token: cutting it off could leave an attempt open at the service whose
  // id was never learned. The policy's limit still applies, and a cancellation is noticed before
  // the browser opens.
  const json started = co_await RequestAsync(QStringLiteral("googleStart"), start, captured, CancellationToken());
  const QString attemptId = Text(started, "attemptId");
  nlohmann::ordered_json body;
  body["attemptId"] = attemptId.toStdString();
  body["secret"] = secret.toStdString();
  // Set before the answer is checked, so that a start refused below is withdrawn too.
  exchange = body;

  const auto expires = started.find("expiresIn");
  // Must equal 300 exactly, as the deadline set below is built on the same constant.
  const bool expiresRight = expires != started.end() && expires->is_number_integer() &&
                            expires->get<std::int64_t>() == ExpirySeconds;
  const std::optional<QUrl> browser = TrustedBrowser(Text(started, "browserURL"));
  if (!IsAttemptId(attemptId) || !expiresRight || !browser) throw GoogleAccountFailure(kUnavailable);

  EnsureCurrent(run, captured);
  if (!openBrowser_(*browser)) throw GoogleAccountFailure(kUnavailable);
  // The clock starts once the browser is open, so the time taken by the start request does not
  // count against the user.
  run.CancelAfter(ExpirySeconds * 1000);

  for (int polls = 0;; ++polls) {
    // 150 waits of 2000 ms make 300 s, the same as the deadline. The count also bounds the loop
    // when a shorter wait is injected.
    if (polls >= MaxExchanges) throw GoogleAccountFailure(kTimeout);
    co_await wait_(PollInterval, run.Token());
    EnsureCurrent(run, captured);
    const json answer = co_await RequestAsync(QStringLiteral("googleExchange"), *exchange, captured, run.Token());
    // Checked again after the reply, since the session may have changed while the request ran and
    // its result would belong to the old one.
    EnsureCurrent(run, captured);
    const QString status = Text(answer, "status");
    if (status == QLatin1String("pending")) continue;
    // This is the one failure code with its own message; others end as unavailable below.
    if (status == QLatin1String("failed") && Text(answer, "code") == QLatin1String("account_not_linked")) {
      throw GoogleAccountFailure(kLink);
    }
    // A completed answer for the other mode is refused as well. Each break leads to the failure
    // after the loop.
    if (status != QLatin1String("complete") || Text(answer, "mode") != mode) break;
    const auto user = answer.find("user");
    const auto providers = answer.find("providers");
    if (user == answer.end() || !user->is_object() || providers == answer.end()) break;
    const QString email = Text(*user, "email");
    const std::optional<bool> google = Bool(*providers, "google");
    const std::optional<bool> password = Bool(*providers, "password");
    const std::optional<bool> created = Bool(answer, "createdAccount");
    // google has to be present and true: an absent value also differs from true. password and
    // created need only be present, as false is a valid answer for both. An empty name is
    // accepted, an empty email is not.
    if (email.isEmpty() || google != true || !password || !created) break;
    co_return Result{{Text(*user, "name"), email}, *password, *created};
  }
  throw GoogleAccountFailure(kUnavailable);
}
