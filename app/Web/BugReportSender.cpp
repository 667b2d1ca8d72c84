/*
 * Turns a report into a signed multipart POST and the server's reply into a Result. SendAsync
 * makes a fresh nonce, hashes the parts, lets the core build the lines to sign and hands them to
 * the signer; the proof and the parts then form one body, which PostAsync sends. The proof covers
 * digests of the bytes the body carries, so nothing may alter them between signing and building
 * the body. Consent is asked on entry, again after signing, and is passed on with the request
 * itself.
 */
#include "Web/BugReportSender.h"

#include <sodium.h>

#include <stdexcept>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Sha256.h"
#include "Foundation/SystemFailureException.h"
#include "Web/AnswerBody.h"
#include "Web/InstallKeyMaterial.h"
#include "Web/InstallProofs.h"
#include "Foundation/JsonReader.h"

using CoreBridge::Json;

namespace {

const QString kBugReportPurpose = QStringLiteral("bug-report");

QString Sha256Hex(const QByteArray& bytes) {
  Sha256 digest;
  digest.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return digest.Hex();
}

// 16 random bytes give 128 bits, so two reports do not share a nonce in practice. The base64url
// form needs no escaping as a form field.
QString NewReportNonce() {
  QByteArray random(16, '\0');
  randombytes_buf(random.data(), static_cast<std::size_t>(random.size()));
  return InstallKeyMaterial::Base64Url(random);
}

// What the core's outcome entry reads of the server's answer: the names under "details" in the
// order of the text, the "error" text and the report's bug-hunt number.
struct ReportAnswerWords {
  QStringList Fields;
  QString Error;
  std::optional<std::int64_t> HuntNumber;
};

// Text that yields no JSON object, an empty body included, gives empty words, and a member of the
// wrong type is skipped alone. The outcome can therefore still be decided from the HTTP status.
ReportAnswerWords ReadReportAnswer(const QByteArray& text) {
  ReportAnswerWords words;
  // ordered_json keeps the names as they stand in the text; the plain json type would sort them.
  // For {"details":{"title":1,"body":2}} Fields is title, body and not body, title.
  const auto body = JsonReader::Parse<nlohmann::ordered_json>(text.toStdString());
  if (!body.is_object()) return words;
  if (const auto details = body.find("details"); details != body.end() && details->is_object()) {
    for (const auto& [name, value] : details->items()) words.Fields.append(QString::fromStdString(name));
  }
  if (const auto error = body.find("error"); error != body.end() && error->is_string()) {
    words.Error = QString::fromStdString(error->get<std::string>());
  }
  if (const auto number = body.find("huntNumber"); number != body.end()) {
    // The parser stores non-negative integers as unsigned, so the range has to be checked before
    // the signed read: 9223372036854775808, one above INT64_MAX, is left out instead of turning
    // negative.
    if (number->is_number_integer() && !(number->is_number_unsigned() && number->get<std::uint64_t>() > INT64_MAX)) {
      words.HuntNumber = number->get<std::int64_t>();
    }
  }
  return words;
}

}  // namespace

// The message key follows from the outcome, so a new outcome name needs a matching text: "offline"
// becomes "bugReport.error.offline".
BugReportSender::Result BugReportSender::Result::Of(const QString& outcome) {
  return {outcome, QStringLiteral("bugReport.error.") + outcome, std::nullopt, std::nullopt};
}

BugReportSender::BugReportSender(std::shared_ptr<PelkoHttp> http, std::function<bool()> consent, Signer signer)
    : http_(std::move(http)), consent_(std::move(consent)), signer_(std::move(signer)) {
  if (!http_) throw std::invalid_argument("http");
  if (!consent_) throw std::invalid_argument("consent");
  // An empty signer means the real install key; the other two arguments have no default and are
  // refused when empty.
  if (!signer_) signer_ = &BugReportSender::Sign;
}

std::optional<InstallProof> BugReportSender::Sign(const QString& nonce, const QStringList& binding) {
  return InstallProofs::Make(kBugReportPurpose, nonce, binding);
}

QStringList BugReportSender::Binding(const QByteArray& reportBytes, const std::optional<QByteArray>& audioBytes) {
  // The list has two entries in either case, which the longer overload relies on when it indexes
  // them. Missing audio gives an empty string, while audio of zero bytes gives the digest of no
  // bytes, so the two stay distinct.
  return {Sha256Hex(reportBytes), audioBytes ? Sha256Hex(*audioBytes) : QString()};
}

QStringList BugReportSender::Binding(const QString& nonce, const QByteArray& reportBytes,
                                     const std::optional<QByteArray>& audioBytes, const QList<Screenshot>& screenshots) {
  const QStringList digests = Binding(reportBytes, audioBytes);
  return CoreBridge::BugReportProofBinding(CoreBridge::ProjectAudience(), nonce, digests[0], digests[1],
                                           ScreenshotParts::Hashes(screenshots))
      .Binding;
}

MultipartBody BugReportSender::Multipart(const QByteArray& reportBytes, const InstallProof& proof,
                                         const std::optional<Attachment>& audio, const QList<Screenshot>& screenshots) {
  MultipartBody body;
  // The text is rebuilt from the bytes that were hashed, not from the caller's string, so the sent
  // report and the signed digest have one source.
  body.AddText(QStringLiteral("report"), QString::fromUtf8(reportBytes));
  body.AddText(QStringLiteral("installPublicKey"), proof.PublicKeyPem);
  body.AddText(QStringLiteral("deviceId"), proof.DeviceId);
  // This has to be the nonce the proof was made with, which is why it is read from the proof and
  // not passed separately.
  body.AddText(QStringLiteral("nonce"), proof.Nonce);
  body.AddText(QStringLiteral("proof"), proof.Signature);
  if (audio) body.AddFile(QStringLiteral("audio"), audio->FileName, audio->MimeType, audio->Data);
  ScreenshotParts::Add(body, screenshots);
  return body;
}

QCoro::Task<BugReportSender::Result> BugReportSender::SendAsync(QString report, std::optional<Attachment> audio,
                                                                CancellationToken cancellation) {
  co_return co_await SendAsync(std::move(report), std::move(audio), QList<Screenshot>{}, cancellation);
}

QCoro::Task<BugReportSender::Result> BugReportSender::SendAsync(QString report, std::optional<Attachment> audio,
                                                                QList<Screenshot> screenshots,
                                                                CancellationToken cancellation) {
  // Asked before anything is hashed or signed, so a refusal costs no work and uses no key.
  if (!consent_()) co_return Result::Of(QStringLiteral("noConsent"));
  cancellation.ThrowIfCancellationRequested();
  const QByteArray reportBytes = report.toUtf8();
  std::optional<InstallProof> proof;
  // Either handler leaves proof empty, which ends as "noKey" just like a signer that returns none.
  // An exception of another kind leaves the task and reaches the caller.
  try {
    const QString nonce = NewReportNonce();
    const std::optional<QByteArray> audioBytes = audio ? std::optional<QByteArray>(audio->Data) : std::nullopt;
    proof = signer_(nonce, Binding(nonce, reportBytes, audioBytes, screenshots));
  } catch (const SystemFailureException&) {
  } catch (const std::runtime_error&) {
    // A cryptographic failure while signing counts as no key too.
  }
  if (!proof) co_return Result::Of(QStringLiteral("noKey"));
  MultipartBody body = Multipart(reportBytes, *proof, audio, screenshots);
  // Consent may have been taken back while the signer ran, so the earlier answer is not reused.
  if (!consent_()) co_return Result::Of(QStringLiteral("noConsent"));
  cancellation.ThrowIfCancellationRequested();
  co_return co_await PostAsync(std::move(body), cancellation);
}

QCoro::Task<BugReportSender::Result> BugReportSender::PostAsync(MultipartBody body, CancellationToken cancellation) {
  const Endpoint endpoint = CoreBridge::NetworkEndpoint(QStringLiteral("bugReport"));
  HttpRequest request;
  request.Method = "POST";
  request.Address = endpoint.At(QStringLiteral("https"));
  request.SetHeader("Content-Type", body.ContentType());
  request.Body = body.Bytes();
  std::optional<HttpRequest> outgoing = std::move(request);
  try {
    HttpResponse response =
        co_await http_->SendAsync(endpoint.Purpose, std::move(outgoing), cancellation, nullptr, true, consent_, false);
    const int status = response.StatusCode();
    // Read here, ahead of the body and of Dispose, because it comes from the reply object.
    const std::optional<std::chrono::seconds> retryAfter = ScreenshotParts::RetryAfter(*response.Reply());
    // A session the service no longer knows: told apart, so a form that needs the session can
    // offer the sign-in again; a report that needs none reads it as an unavailable service.
    if (status == 401) {
      // Outcome and message differ on purpose: SessionEnded() is true for this result, while its
      // text is the one for an unavailable service.
      co_return Result{QStringLiteral("unauthorized"), QStringLiteral("bugReport.error.unavailable"), std::nullopt,
                       retryAfter};
    }
    // The server did answer: a redirect is one it could not serve, not a missing connection.
    if (status >= 300 && status <= 399) co_return Result::Of(QStringLiteral("unavailable"));
    // A body that breaks off or overflows leaves the status to go by: an accepted report stays
    // accepted, so the user is never led to send it again.
    QByteArray text;
    // The inner handler keeps a broken body away from the outer one, which would report "offline"
    // for a request the server has already answered. With text left empty, the core judges by the
    // status alone.
    try {
      text = co_await AnswerBody(response, cancellation, kServiceAnswerBytes);
    } catch (const HttpRequestFailure&) {
    }
    const ReportAnswerWords words = ReadReportAnswer(text);
    response.Dispose();
    // The core maps status, error text and field names to the outcome; this code only relays them.
    const Json outcome = CoreBridge::BugReportOutcome(
        {{"status", status}, {"error", words.Error.toStdString()}, {"fields", CoreBridge::Nodes(words.Fields)}});
    const QString entry = QStringLiteral("pelko_bug_report_outcome");
    Result result;
    result.Outcome = CoreBridge::Required<QString>(outcome, "outcome", entry, {});
    // A missing or null key leaves MessageKey unset, so callers must not assume that there is a
    // text to show.
    if (const auto key = outcome.find("messageKey"); key != outcome.end() && key->is_string()) {
      result.MessageKey = QString::fromStdString(key->get<std::string>());
    }
    result.HuntNumber = words.HuntNumber;
    result.RetryAfter = retryAfter;
    co_return result;
  } catch (const SystemFailureException&) {
  } catch (const AdmissionWithdrawnException&) {
  } catch (const HttpRequestFailure&) {
    co_return Result::Of(QStringLiteral("offline"));
  }
  // Reached from the two empty handlers above, since each path inside the try block returns: a
  // withdrawn admission and a system failure both end as "noConsent".
  co_return Result::Of(QStringLiteral("noConsent"));
}
