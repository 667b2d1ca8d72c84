/*
 * Sends the bug-hunt requests and turns each answer into a HuntResult. The public operations pick
 * an endpoint name, a body maker and a reader, and hand them to AskAsync, which awaits
 * RequestAsync and passes its Answer to Translate. RequestAsync deals with the gate, the address,
 * the HTTP status and the exceptions; Translate runs the reader on success or picks the error key.
 * The client keeps no state between calls beyond the sender and the gate.
 */
#include "Web/HuntClient.h"

#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>

#include <stdexcept>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Web/AnswerBody.h"
#include "Foundation/JsonReader.h"

using CoreBridge::Json;

namespace {

// The message key used when the reader refuses a successful answer, or when HuntError gives no key
// for a failure.
const QString kUnknown = QStringLiteral("hunt.error.unknown");

// The returned maker owns the JSON and serialises it only when RequestAsync calls it, after the
// gate has agreed.
HuntClient::BodyMaker JsonBody(Json body) {
  return [body = std::move(body)] {
    return HuntClient::Body{"application/json; charset=utf-8", QByteArray::fromStdString(body.dump())};
  };
}

// The reader for operations whose answer carries nothing the caller needs: once RequestAsync has
// judged the answer Ok, the value is true whatever the body holds.
bool Done(const Json&) { return true; }

// An answer without a body from the server.
HuntClient::Answer Bare(HuntOutcome outcome, std::int32_t status = 0) {
  // Body, Code and RetryAfter stay empty. A status of 0 means that no HTTP status belongs to this
  // outcome.
  HuntClient::Answer answer;
  answer.Outcome = outcome;
  answer.Status = status;
  return answer;
}

// Encodes the text as UTF-8 percent escapes, so a value cannot end its own query parameter: "a&b"
// becomes "a%26b". The result is plain ASCII, which is why Latin-1 conversions lose nothing here
// and in RequestAsync.
QString Escaped(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

HuntClient::HuntClient(std::shared_ptr<PelkoHttp> http, std::function<bool()> gate)
    : http_(std::move(http)), gate_(std::move(gate)) {
  // The members are checked, not the parameters, which have already been moved from. RequestAsync
  // uses both without checking again.
  if (!http_) throw std::invalid_argument("http");
  if (!gate_) throw std::invalid_argument("gate");
}

std::optional<QString> HuntClient::ErrorCode(const std::optional<Json>& body) {
  for (const char* key : {"error", "code"}) {
    // An absent body is passed as a null pointer. An empty text does not stop the search:
    // {"error":"","code":"limit"} gives "limit".
    const QString code = CoreBridge::HuntString(body ? &*body : nullptr, key);
    if (!code.isEmpty()) return code;
  }
  return std::nullopt;
}

HuntClient::Body HuntClient::Multipart(const QString& text, const QList<QPair<QString, QString>>& fields,
                                       const QList<Screenshot>& screenshots) {
  MultipartBody body;
  if (!text.isEmpty()) body.AddText(QStringLiteral("body"), text);
  for (const auto& [name, value] : fields) {
    // A name of nothing but spaces is a programming error. When this runs as a body maker,
    // RequestAsync has no handler for this exception, so it ends the task instead of becoming a
    // result. An empty value is accepted and still sent.
    if (name.trimmed().isEmpty()) throw std::invalid_argument("fields");
    body.AddText(name, value);
  }
  ScreenshotParts::Add(body, screenshots);
  // The type and the bytes must come from the same MultipartBody, because a multipart content type
  // names the boundary that separates the parts.
  return {body.ContentType(), body.Bytes()};
}

QCoro::Task<HuntClient::Answer> HuntClient::RequestAsync(QString endpointName, std::optional<std::int64_t> number,
                                                         BodyMaker body, std::optional<QString> query,
                                                         CancellationToken token) {
  // Asked before the endpoint is looked up or the body is made, so a refused request does no
  // encoding work.
  if (!gate_()) co_return Bare(HuntOutcome::NotAdmitted);
  try {
    const Endpoint endpoint = CoreBridge::NetworkEndpoint(endpointName);
    // With a number, its decimal text fills the endpoint's "number" part, so MarkReadAsync(17)
    // addresses report 17. Without one, the endpoint's address is used as it is.
    QUrl address = number ? endpoint.At(QStringLiteral("number"), QString::number(*number), QStringLiteral("https"))
                          : endpoint.At(QStringLiteral("https"));
    // The query arrives already escaped and is joined to the encoded address as bytes. Strict mode
    // keeps the parser from repairing the text.
    if (query) address = QUrl::fromEncoded(address.toEncoded() + '?' + query->toLatin1(), QUrl::StrictMode);
    HttpRequest request;
    request.Method = endpoint.Method.toUtf8();
    request.Address = address;
    // An empty maker, which the reading operations and MarkReadAsync pass as {}, means no body and
    // no Content-Type header.
    if (body) {
      const Body made = body();
      request.SetHeader("Content-Type", made.ContentType);
      request.Body = made.Bytes;
    }
    std::optional<HttpRequest> outgoing = std::move(request);
    // The first flag sends the account's session along, unlike the picture fetch, which passes
    // false there. The gate goes with the request because its answer may change after the check at
    // the top.
    HttpResponse response =
        co_await http_->SendAsync(endpoint.Purpose, std::move(outgoing), token, nullptr, true, gate_, false);
    const std::int32_t status = response.StatusCode();
    // Taken from the reply's headers before the response is disposed of below, and kept for
    // failures as well as successes.
    const std::optional<std::chrono::seconds> retryAfter = ScreenshotParts::RetryAfter(*response.Reply());
    // A redirect counts as a failure, and its body is not read.
    if (status >= 300 && status <= 399) co_return Answer{HuntOutcome::Failed, status, {}, {}, retryAfter};
    const QByteArray text = co_await AnswerBody(response, token, kHuntAnswerBytes);
    response.Dispose();
    std::optional<Json> parsed;
    if (!text.isEmpty()) {
      Json read = JsonReader::Parse(text.toStdString());
      // Only a JSON object counts as a body. An array or a bare value leaves `parsed` empty, so a
      // 200 answer with "[1]" ends as Failed.
      if (read.is_object()) parsed = std::move(read);
    }
    HuntOutcome outcome = HuntOutcome::Failed;
    // Success needs a 2xx status with an object, or a 204 with nothing in it. A 200 with an empty
    // body is therefore Failed, while a 401 is Unauthorized whatever its body holds.
    if ((status >= 200 && status <= 299 && parsed) || (status == 204 && text.isEmpty())) {
      outcome = HuntOutcome::Ok;
    } else if (status == 401) {
      outcome = HuntOutcome::Unauthorized;
    }
    const std::optional<QString> code = ErrorCode(parsed);
    co_return Answer{outcome, status, std::move(parsed), code, retryAfter};
  } catch (const SessionMissingException&) {
    // A missing session is reported as if the server had answered 401, so Translate looks up the
    // same message for both.
    co_return Bare(HuntOutcome::Unauthorized, 401);
  } catch (const SystemFailureException&) {
  } catch (const AdmissionWithdrawnException&) {
  } catch (const HttpRequestFailure&) {
    co_return Bare(HuntOutcome::Offline);
  } catch (const OperationCanceledException&) {
    // The caller's own cancellation must reach the caller. A cancellation from elsewhere, with
    // this token not cancelled, is treated as a lost connection.
    if (token.IsCancellationRequested()) throw;
    co_return Bare(HuntOutcome::Offline);
  }
  // Reached only from the two empty handlers above: a system failure and a withdrawn admission
  // both end as NotAdmitted.
  co_return Bare(HuntOutcome::NotAdmitted);
}

// Success, Offline and NotAdmitted return from inside the switch; only Failed and Unauthorized go
// on to HuntError, which needs the server's status and code.
template <class T>
HuntResult<T> HuntClient::Translate(const Answer& answer, const std::function<T(const Json&)>& read) {
  HuntResult<T> result;
  result.Outcome = answer.Outcome;
  result.Status = answer.Status;
  switch (answer.Outcome) {
    case HuntOutcome::Ok:
      try {
        // A 204 has no body, so the reader gets an empty object instead. If the reader refuses,
        // the outcome becomes Failed while Status keeps the server's number, for example 200, and
        // Value keeps its default.
        result.Value = read(answer.Body ? *answer.Body : Json::object());
      } catch (const CoreRefusedException&) {
        result.Outcome = HuntOutcome::Failed;
        result.ErrorKey = kUnknown;
      }
      return result;
    case HuntOutcome::Offline:
      result.Status = 0;
      result.ErrorKey = QStringLiteral("bugReport.error.offline");
      result.RetryLater = true;
      return result;
    case HuntOutcome::NotAdmitted:
      result.Status = 0;
      result.ErrorKey = QStringLiteral("bugReport.error.noConsent");
      return result;
    case HuntOutcome::Failed:
    case HuntOutcome::Unauthorized:
      break;
  }
  // A missing code is passed as an empty string, leaving the status to decide. The code and the
  // wait time are copied only on this path.
  const auto [key, retryLater] = CoreBridge::HuntError(answer.Status, answer.Code.value_or(QString()));
  result.ErrorKey = key.isEmpty() ? kUnknown : key;
  result.RetryLater = retryLater;
  result.Code = answer.Code;
  result.RetryAfter = answer.RetryAfter;
  return result;
}

template <class T>
QCoro::Task<HuntResult<T>> HuntClient::AskAsync(QString endpointName, std::optional<std::int64_t> number,
                                                BodyMaker body, std::optional<QString> query,
                                                std::function<T(const Json&)> read, CancellationToken token) {
  // The parameters are taken by value so that they live in the coroutine's own frame while the
  // request is awaited; the reader is needed only afterwards.
  const Answer answer = co_await RequestAsync(endpointName, number, std::move(body), std::move(query), token);
  co_return Translate(answer, read);
}

QCoro::Task<HuntResult<CoreBridge::HuntMe>> HuntClient::MeAsync(CancellationToken token) {
  return AskAsync<CoreBridge::HuntMe>(QStringLiteral("huntMe"), std::nullopt, {}, std::nullopt, &CoreBridge::HuntMeOf,
                                      token);
}

QCoro::Task<HuntResult<bool>> HuntClient::SetNicknameAsync(QString nickname, CancellationToken token) {
  return PatchMeAsync(Json{{"nickname", nickname.toStdString()}}, token);
}

QCoro::Task<HuntResult<bool>> HuntClient::SetShowOnBoardAsync(bool show, CancellationToken token) {
  return PatchMeAsync(Json{{"showOnBoard", show}}, token);
}

// Both setters come through here with a single key, such as {"showOnBoard":false}, so changing one
// setting does not send the other.
QCoro::Task<HuntResult<bool>> HuntClient::PatchMeAsync(Json patch, CancellationToken token) {
  return AskAsync<bool>(QStringLiteral("huntMePatch"), std::nullopt, JsonBody(std::move(patch)), std::nullopt, &Done,
                        token);
}

QCoro::Task<HuntResult<std::vector<CoreBridge::HuntReportSummary>>> HuntClient::ReportsAsync(CancellationToken token) {
  return AskAsync<std::vector<CoreBridge::HuntReportSummary>>(QStringLiteral("huntReports"), std::nullopt, {},
                                                              std::nullopt, &CoreBridge::HuntReports, token);
}

QCoro::Task<HuntResult<CoreBridge::HuntReportDetail>> HuntClient::ReportAsync(std::int64_t number,
                                                                              CancellationToken token) {
  return AskAsync<CoreBridge::HuntReportDetail>(QStringLiteral("huntReport"), number, {}, std::nullopt,
                                                &CoreBridge::HuntReport, token);
}

QCoro::Task<HuntResult<bool>> HuntClient::MarkReadAsync(std::int64_t number, CancellationToken token) {
  return AskAsync<bool>(QStringLiteral("huntRead"), number, {}, std::nullopt, &Done, token);
}

QCoro::Task<HuntResult<bool>> HuntClient::SendMessageAsync(std::int64_t number, QString body,
                                                           QList<Screenshot> screenshots, CancellationToken token) {
  // The text and the screenshots are captured by copy, because the maker runs later, inside
  // RequestAsync. Here `body` is the message text, not an HTTP body.
  return AskAsync<bool>(QStringLiteral("huntMessage"), number,
                        [body, screenshots] { return Multipart(body, {}, screenshots); }, std::nullopt, &Done, token);
}

QCoro::Task<HuntResult<bool>> HuntClient::MeTooAsync(std::int64_t number, QString body, QString appVersion,
                                                     QString osVersion, QList<Screenshot> screenshots,
                                                     CancellationToken token) {
  // Sent in this order, after the text and before the screenshots.
  const QList<QPair<QString, QString>> fields{{QStringLiteral("appVersion"), appVersion},
                                              {QStringLiteral("osVersion"), osVersion}};
  return AskAsync<bool>(QStringLiteral("huntMeToo"), number,
                        [body, fields, screenshots] { return Multipart(body, fields, screenshots); }, std::nullopt,
                        &Done, token);
}

QCoro::Task<HuntResult<std::vector<CoreBridge::HuntSimilarReport>>> HuntClient::SimilarAsync(QString query, QString kind,
                                                                                             CancellationToken token) {
  // For the query "a&b" and the kind "bug" the address ends in "?q=a%26b&kind=bug". The reader
  // keeps its own copy of the kind, since HuntSimilar needs it together with the answer.
  return AskAsync<std::vector<CoreBridge::HuntSimilarReport>>(
      QStringLiteral("huntSimilar"), std::nullopt, {},
      QStringLiteral("q=") + Escaped(query) + QStringLiteral("&kind=") + Escaped(kind),
      [kind](const Json& body) { return CoreBridge::HuntSimilar(kind, body); }, token);
}
