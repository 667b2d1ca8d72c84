/*
 * Uploads one batch of usage events and tells the caller whether the batch is done with. SendAsync
 * picks the route, and PostAsync builds and posts one request and sorts the answer into an
 * outcome. A signed-in post answered with 401 marks the Fallback and is repeated at once without
 * the account; until the mark runs out, later batches go anonymously from the start. The mark sits
 * behind its own mutex because several senders may hold the same Fallback.
 */
#include "Web/UsageSender.h"

#include <QtCore/QDateTime>
#include <QtCore/QUuid>

#include <stdexcept>

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Web/InstallProofs.h"
#include "Web/UsageRegion.h"

bool UsageSender::Fallback::ActiveAt(std::int64_t now) const {
  std::lock_guard guard(lock_);
  // The end itself is already outside: a mark set at 1000 for 3600 seconds holds at 4599 and is
  // over at 4600.
  return active_ && end_ > now;
}

void UsageSender::Fallback::Until(std::int64_t end) {
  std::lock_guard guard(lock_);
  active_ = true;
  end_ = end;
}

void UsageSender::Fallback::Clear() {
  std::lock_guard guard(lock_);
  active_ = false;
  end_ = 0;
}

// Without a fallback the sender gets one of its own, so a dead session it meets stays unknown to
// other senders. An empty address has no scheme and is refused along with plain http.
UsageSender::UsageSender(std::shared_ptr<PelkoHttp> http, Where where, std::shared_ptr<Fallback> fallback,
                         std::function<std::int64_t()> clock, std::function<void(const QString&)> log)
    : http_(std::move(http)),
      where_(std::move(where)),
      fallback_(fallback ? std::move(fallback) : std::make_shared<Fallback>()),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentSecsSinceEpoch(); }),
      log_(std::move(log)) {
  if (!http_) throw std::invalid_argument("http");
  if (where_.SignedIn.scheme() != QStringLiteral("https") || where_.Anonymous.scheme() != QStringLiteral("https")) {
    throw std::invalid_argument("where");
  }
}

InstallProof UsageSender::Sign(const QString& nonce) { return InstallProofs::Make(QStringLiteral("usage"), nonce); }

void UsageSender::Note(const QString& line) const {
  if (log_) log_(line);
}

QCoro::Task<bool> UsageSender::SendAsync(nlohmann::json events, bool signedIn, ProofMaker proof,
                                         CancellationToken cancellation) {
  if (events.is_null()) throw std::invalid_argument("events");
  if (!proof) throw std::invalid_argument("proof");
  if (!signedIn || fallback_->ActiveAt(clock_())) {
    const PostOutcome anonymous = co_await PostAsync(std::move(events), false, std::move(proof), cancellation);
    co_return anonymous == PostOutcome::Sent;
  }
  // Events and proof are copied here, not moved, because the anonymous repeat below needs both
  // again.
  const PostOutcome outcome = co_await PostAsync(events, true, proof, cancellation);
  if (outcome == PostOutcome::Sent) fallback_->Clear();
  if (outcome != PostOutcome::SessionDead) co_return outcome == PostOutcome::Sent;
  Note(QStringLiteral("счётчики: сессия на сервере не жива, шлём без аккаунта"));
  // The clock is read again after the upload, so the hour runs from the server's answer and not
  // from the start of the call.
  fallback_->Until(clock_() + FallbackSeconds);
  const PostOutcome anonymous = co_await PostAsync(std::move(events), false, std::move(proof), cancellation);
  co_return anonymous == PostOutcome::Sent;
}

QCoro::Task<UsageSender::PostOutcome> UsageSender::PostAsync(nlohmann::json events, bool signedIn, ProofMaker proof,
                                                             CancellationToken cancellation) {
  if (events.is_null()) throw std::invalid_argument("events");
  if (!proof) throw std::invalid_argument("proof");
  const QString count = QString::number(events.is_array() ? events.size() : 0);
  nlohmann::ordered_json body;
  body["events"] = UsageRegion::Attach(events, UsageRegion::Current());
  if (signedIn) {
    body["accountLinkConsent"] = true;
  } else {
    // Each anonymous post signs a nonce of its own, so a batch sent again later carries a new
    // proof.
    const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::optional<InstallProof> made;
    try {
      made = proof(nonce);
    } catch (const SystemFailureException&) {
    } catch (const std::runtime_error&) {
      // A cryptographic failure while signing counts as no proof too.
    }
    // Nothing has been posted at this point; the batch is reported as failed without touching the
    // network.
    if (!made) {
      Note(QStringLiteral("счётчики: ") + count + QStringLiteral(" шт. ждут, подписать нечем"));
      co_return PostOutcome::Failed;
    }
    body["installPublicKey"] = made->PublicKeyPem.toStdString();
    body["deviceId"] = made->DeviceId.toStdString();
    body["proof"] = made->Signature.toStdString();
    body["nonce"] = made->Nonce.toStdString();
  }
  // The endpoint name and the address below both follow `signedIn` and have to change together.
  const Endpoint endpoint =
      CoreBridge::NetworkEndpoint(signedIn ? QStringLiteral("usageSignedIn") : QStringLiteral("usageAnonymous"));
  HttpRequest request;
  request.Method = "POST";
  request.Address = signedIn ? where_.SignedIn : where_.Anonymous;
  request.SetHeader("Content-Type", "application/json; charset=utf-8");
  request.Body = QByteArray::fromStdString(body.dump());
  std::optional<HttpRequest> outgoing = std::move(request);
  int status = 0;
  try {
    HttpResponse response = co_await http_->SendAsync(endpoint.Purpose, std::move(outgoing), cancellation);
    status = response.StatusCode();
    response.Dispose();
  } catch (const SystemFailureException&) {
    // This refusal is only counted, with no log line, unlike the network failure below.
    ++held_;
    co_return PostOutcome::Failed;
  } catch (const HttpRequestFailure&) {
    Note(QStringLiteral("счётчики: ") + count + QStringLiteral(" шт. не ушли, сети нет"));
    co_return PostOutcome::Failed;
  }
  const QString line = QStringLiteral("счётчики: ") + count + QStringLiteral(" шт., ответ ") + QString::number(status);
  // A 400 counts as sent, so the caller hears true and is not told to keep a batch the server will
  // not accept. A 500 or 429 gives Failed.
  if ((status >= 200 && status <= 299) || status == 400) {
    Note(line);
    co_return PostOutcome::Sent;
  }
  Note(line + QStringLiteral(", остаются в очереди"));
  // A 401 means a dead session only for a signed-in post. For an anonymous one it is a plain
  // failure, so there is at most one repeat.
  co_return signedIn && status == 401 ? PostOutcome::SessionDead : PostOutcome::Failed;
}
