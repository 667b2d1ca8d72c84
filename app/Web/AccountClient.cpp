/*
 * Talks to the account service over HTTP and leaves most judgements of the replies to the core.
 * Entering goes through PostAsync, which reduces a reply to an outcome word and lets transport
 * exceptions reach the caller. The other calls go through AccountRequestAsync, which turns such
 * failures into status 0, so they end as an ordinary result. Edits and the survey then get a
 * verdict from the core, whereas the session and provider queries read the reply themselves.
 */
#include "Web/AccountClient.h"

#include <stdexcept>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Web/AnswerBody.h"
#include "Foundation/JsonReader.h"

namespace {

using nlohmann::json;

const QString kEditing = QStringLiteral("pelko_account_editing");

// Without a body, neither the content type nor an empty payload is set, which is what the plain
// queries rely on.
HttpRequest JsonRequest(const QByteArray& method, const QUrl& address, const std::optional<std::string>& body) {
  HttpRequest request;
  request.Method = method;
  request.Address = address;
  if (body) {
    request.SetHeader("Content-Type", "application/json; charset=utf-8");
    request.Body = QByteArray::fromStdString(*body);
  }
  return request;
}

std::optional<json> Parsed(const QByteArray& body) {
  json parsed = JsonReader::Parse(body.toStdString());
  // A discarded value is how the JSON library marks a failed parse without throwing. It becomes
  // none here, so callers need not know about that state.
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// A refusal of a request that carries passwords names only the entry, so no log can keep them.
json EditingWithCredentials(const CoreBridge::Request& request) {
  try {
    return CoreBridge::AccountEditing(request);
  } catch (const CoreRefusedException&) {
    throw CoreRefusedException(kEditing, QString());
  }
}

// An absent or unreadable answer becomes a JSON null. A request that never got a reply thus
// reaches the core as status 0 with a null body and is judged like any other.
CoreBridge::Request ResponseRequest(const QString& endpointName, int status, const std::optional<json>& answer) {
  return {{"action", "response"},
          {"endpoint", endpointName.toStdString()},
          {"status", status},
          {"body", answer ? *answer : json(nullptr)}};
}

}  // namespace

QUrl AccountClient::DefaultEndpoints::SignIn() const {
  return CoreBridge::NetworkEndpoint(QStringLiteral("signIn")).At(QStringLiteral("https"));
}

QUrl AccountClient::DefaultEndpoints::SignUp() const {
  return CoreBridge::NetworkEndpoint(QStringLiteral("signUp")).At(QStringLiteral("https"));
}

AccountClient::AccountClient(std::shared_ptr<PelkoHttp> http, std::shared_ptr<const IEndpoints> where)
    : http_(std::move(http)), where_(std::move(where)) {
  // The members are tested, not the parameters, which have already been moved from.
  if (!http_) throw std::invalid_argument("http");
  if (!where_) throw std::invalid_argument("where");
}

// A null node, a non-object, a missing key and a value that is not a string all give an empty
// string. {"name": 5} therefore reads the same as {}, and callers treat empty as absent.
QString AccountClient::Text(const json* node, const char* key) {
  if (node == nullptr || !node->is_object()) return {};
  const auto found = node->find(key);
  return found != node->end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The email is what makes an identity; without it there is none. A missing name is replaced by the
// email, so Identity always has something to display.
std::optional<AccountClient::Identity> AccountClient::ReadIdentity(const json* node) {
  const QString email = Text(node, "email");
  if (email.isEmpty()) return std::nullopt;
  const QString name = Text(node, "name");
  return Identity{name.isEmpty() ? email : name, email};
}

QCoro::Task<QString> AccountClient::PostAsync(QUrl address, nlohmann::ordered_json body, CancellationToken token,
                                              bool signUp) {
  std::optional<HttpRequest> request = JsonRequest("POST", address, body.dump());
  HttpResponse response =
      co_await http_->SendAsync(QStringLiteral("account"), std::move(request), token, nullptr, true, {}, false);
  // Status and body are both taken out before Dispose gives up the response.
  const int status = response.StatusCode();
  const QByteArray text = co_await AnswerBody(response, token, kServiceAnswerBytes);
  response.Dispose();
  std::optional<QString> code;
  // An empty, unparsable or non-object answer leaves the code unset, and the outcome then rests on
  // the status alone.
  if (const std::optional<json> answer = text.isEmpty() ? std::nullopt : Parsed(text); answer && answer->is_object()) {
    // The core decides which fields may hold the refusal and in what order. The first one with a
    // non-empty string wins: if the first listed field is missing and the second is filled, the
    // second becomes the code.
    for (const QString& field : CoreBridge::RefusalFields(signUp ? QStringLiteral("signUp") : QStringLiteral("signIn"))) {
      const QString value = Text(&*answer, field.toStdString().c_str());
      if (!value.isEmpty()) {
        code = value;
        break;
      }
    }
  }
  co_return signUp ? CoreBridge::SignUpOutcome(status, code) : CoreBridge::NetworkOutcome(status, code);
}

// Tries to sign in first and registers only when the core answers that outcome with "tryRegister".
// Any other sign-in outcome is returned as it is, with the flag for a new account false.
QCoro::Task<AccountClient::Entry> AccountClient::EnterAsync(QString email, QString password, InstallProof proof,
                                                            CancellationToken token, QString locale) {
  nlohmann::ordered_json signIn;
  signIn["email"] = email.toStdString();
  signIn["password"] = password.toStdString();
  // The body is passed as a copy, because the registration below starts from the same email and
  // password.
  const QString outcome = co_await PostAsync(where_->SignIn(), signIn, token, false);
  if (CoreBridge::AccountEntryStep(QStringLiteral("signIn"), outcome) != QLatin1String("tryRegister")) {
    co_return Entry{outcome, false};
  }
  nlohmann::ordered_json signUp = signIn;
  signUp["installPublicKey"] = proof.PublicKeyPem.toStdString();
  signUp["deviceId"] = proof.DeviceId.toStdString();
  signUp["proof"] = proof.Signature.toStdString();
  signUp["nonce"] = proof.Nonce.toStdString();
  // The key is left out, not sent empty, when no locale is given.
  if (!locale.isEmpty()) signUp["locale"] = locale.toStdString();
  const QString registered = co_await PostAsync(where_->SignUp(), signUp, token, true);
  const QString step = CoreBridge::AccountEntryStep(QStringLiteral("register"), registered);
  // A created account is reported as "success" with the flag set, so the caller can tell it from
  // an ordinary sign-in. Other steps are passed on as the outcome.
  if (step == QLatin1String("createdAccount")) co_return Entry{QStringLiteral("success"), true};
  co_return Entry{step, false};
}

QCoro::Task<std::pair<std::optional<json>, int>> AccountClient::AccountRequestAsync(QString endpointName,
                                                                                   std::optional<nlohmann::ordered_json> body,
                                                                                   CancellationToken token) {
  // Looked up outside the try block, so a refusal by the core passes to the caller instead of
  // looking like a network failure.
  const Endpoint endpoint = CoreBridge::NetworkEndpoint(endpointName);
  std::optional<HttpRequest> request =
      JsonRequest(endpoint.Method.toUtf8(), endpoint.At(QStringLiteral("https")),
                  body ? std::optional<std::string>(body->dump()) : std::nullopt);
  // The block also covers reading the body: a connection lost halfway gives status 0 even though a
  // real status had arrived. Cancellation ends the same way, so callers see no exception from it.
  try {
    HttpResponse response =
        co_await http_->SendAsync(endpoint.Purpose, std::move(request), token, nullptr, true, {}, false);
    const int status = response.StatusCode();
    const QByteArray text = co_await AnswerBody(response, token, kServiceAnswerBytes);
    response.Dispose();
    co_return std::pair(Parsed(text), status);
  } catch (const HttpRequestFailure&) {
  } catch (const OperationCanceledException&) {
  } catch (const SystemFailureException&) {
  }
  // No HTTP reply has status 0, so it can stand for "no answer" and fails the 200 to 299 checks
  // below.
  co_return std::pair(std::optional<json>(), 0);
}

QCoro::Task<json> AccountClient::ResponseVerdictAsync(QString endpointName, std::optional<nlohmann::ordered_json> body,
                                                      CancellationToken token) {
  // The endpoint name has two uses: it selects the address and method here, and tells the core
  // which request the reply belongs to.
  const auto [answer, status] = co_await AccountRequestAsync(endpointName, std::move(body), token);
  co_return CoreBridge::AccountEditing(ResponseRequest(endpointName, status, answer));
}

QCoro::Task<AccountClient::EditResult> AccountClient::MutateAsync(QString endpointName, nlohmann::ordered_json body,
                                                                  CancellationToken token) {
  const json verdict = co_await ResponseVerdictAsync(endpointName, std::move(body), token);
  const auto identity = verdict.find("identity");
  // An empty error means the edit was accepted. The identity is optional even then, and is filled
  // only when the verdict holds an object with an email.
  co_return EditResult{Text(&verdict, "error"),
                       identity != verdict.end() && identity->is_object() ? ReadIdentity(&*identity) : std::nullopt};
}

QCoro::Task<std::optional<AccountClient::Identity>> AccountClient::SessionAsync(CancellationToken token) {
  const auto [answer, status] = co_await AccountRequestAsync(QStringLiteral("session"), std::nullopt, token);
  // None covers a failed connection, a refusal and an unreadable answer alike, so it does not
  // prove that the user is signed out.
  if (status < 200 || status > 299 || !answer || !answer->is_object()) co_return std::nullopt;
  const auto user = answer->find("user");
  // A "user" that is null also gives none, because ReadIdentity finds no email in it.
  co_return user == answer->end() ? std::nullopt : ReadIdentity(&*user);
}

QCoro::Task<std::optional<AccountClient::Providers>> AccountClient::GoogleProvidersAsync(CancellationToken token) {
  const auto [answer, status] = co_await AccountRequestAsync(QStringLiteral("googleProviders"), std::nullopt, token);
  if (status < 200 || status > 299 || !answer || !answer->is_object()) co_return std::nullopt;
  const auto password = answer->find("password");
  // "password" is required and "google" is not: {"password": true} gives google false and password
  // true, while {"google": true} gives none.
  if (password == answer->end() || !password->is_boolean()) co_return std::nullopt;
  const auto google = answer->find("google");
  co_return Providers{google != answer->end() && google->is_boolean() && google->get<bool>(), password->get<bool>()};
}

QCoro::Task<AccountClient::EditResult> AccountClient::UpdateNameAsync(QString name, CancellationToken token) {
  // The core checks the name before anything is sent, so a rejected name costs no request.
  const json checked = CoreBridge::AccountEditing({{"action", "name"}, {"value", name.toStdString()}});
  const QString error = Text(&checked, "error");
  if (!error.isEmpty()) co_return EditResult{error, std::nullopt};
  nlohmann::ordered_json body;
  // Sends the name as the core returned it, which need not be identical to what the user typed.
  body["name"] = Text(&checked, "name").toStdString();
  co_return co_await MutateAsync(QStringLiteral("updateUser"), std::move(body), token);
}

QCoro::Task<AccountClient::EditResult> AccountClient::ChangePasswordAsync(QString current, QString newPassword,
                                                                          QString confirmation,
                                                                          CancellationToken token) {
  // Uses the credentials variant because the request holds passwords, which a refusal's details
  // could otherwise carry into a log.
  const json checked = EditingWithCredentials({{"action", "password"},
                                               {"current", current.toStdString()},
                                               {"new", newPassword.toStdString()},
                                               {"confirmation", confirmation.toStdString()}});
  const QString error = Text(&checked, "error");
  if (!error.isEmpty()) co_return EditResult{error, std::nullopt};
  // The confirmation serves the check above and is not part of what is sent.
  nlohmann::ordered_json body;
  body["currentPassword"] = current.toStdString();
  body["newPassword"] = newPassword.toStdString();
  body["revokeOtherSessions"] = true;
  co_return co_await MutateAsync(QStringLiteral("changePassword"), std::move(body), token);
}

QCoro::Task<AccountClient::NewsletterResult> AccountClient::SetNewsletterAsync(bool news, CancellationToken token) {
  std::optional<json> body = json::object();
  (*body)["news"] = news;
  co_return co_await NewsletterResponseAsync(QStringLiteral("emailPreferencesSet"), std::move(body), token);
}

QCoro::Task<AccountClient::NewsletterResult> AccountClient::NewsletterResponseAsync(QString endpointName,
                                                                                    std::optional<json> body,
                                                                                    CancellationToken token) {
  std::optional<nlohmann::ordered_json> sent;
  // The parentheses matter: with this JSON library, braces may wrap the value in a one-element
  // array.
  if (body) sent = nlohmann::ordered_json(*body);
  const json verdict = co_await ResponseVerdictAsync(endpointName, std::move(sent), token);
  const QString error = Text(&verdict, "error");
  if (!error.isEmpty()) co_return NewsletterResult{error, std::nullopt};
  const auto news = verdict.find("news");
  // A missing or non-boolean "news" is reported as unknown, not as false, so the caller does not
  // mistake it for an opt-out.
  co_return NewsletterResult{{}, news != verdict.end() && news->is_boolean() ? std::optional(news->get<bool>())
                                                                             : std::nullopt};
}

QCoro::Task<bool> AccountClient::SendProfileSurveyAsync(json survey, CancellationToken token) {
  const json verdict =
      co_await ResponseVerdictAsync(QStringLiteral("profileSurvey"), nlohmann::ordered_json(survey), token);
  // A failed connection does not throw here; it reaches the core as status 0, and the verdict's
  // error decides the result.
  co_return Text(&verdict, "error").isEmpty();
}
