/*
 * Turns each account or network question into one JSON request to the core library and reads the
 * decision back; nothing is decided here. A wrapper writes the request text once, hands it to its
 * stub, lets `Answer` take the returned text and refuse whatever is not an object, then reads
 * typed fields. The same request text goes along into the field reads, so a refusal can show what
 * was asked. The only state kept between calls is the binding cell inside each stub.
 */
#include "Foundation/CoreBridge/AccountAndNetwork.h"

namespace CoreBridge {

// The macro turns the name into the text the entry is looked up by, so renaming a stub here
// changes which entry it binds to.
PELKO_REQUEST_STUB(pelko_network_policy)
PELKO_REQUEST_STUB(pelko_network_admission)
PELKO_REQUEST_STUB(pelko_network_outcome)
PELKO_REQUEST_STUB(pelko_update_feed_verify)
PELKO_REQUEST_STUB(pelko_account_entry_step)
PELKO_REQUEST_STUB(pelko_sign_up_outcome)
PELKO_REQUEST_STUB(pelko_account_tab_copy)
PELKO_REQUEST_STUB(pelko_account_editing)

namespace {

// None and a null text both go out as JSON null; an empty text still goes out as an empty JSON
// string.
Json OptionalText(const std::optional<QString>& text) { return text ? Node(*text) : Json(); }

// Shared end of the two outcome wrappers: an answer without a text under "outcome" is refused,
// with no default name put in its place.
QString Outcome(char* answer, const QString& entry, const std::string& request) {
  return Required<QString>(Answer(answer, entry, request), "outcome", entry, request);
}

}  // namespace

NetworkPolicy NetworkPolicyFor(const QString& purpose) {
  const QString entry = QStringLiteral("pelko_network_policy");
  const std::string request = Written(Request{{"purpose", Node(purpose)}});
  const Json answer = Answer(pelko_network_policy(request), entry, request);
  // A missing origin is named before any other field; JSON null is a policy without one.
  const auto origin = answer.find("origin");
  // `detail::Field` gives none for an absent key and for JSON null alike, so only this test tells
  // a policy without an origin from an incomplete answer.
  if (origin == answer.end()) throw CoreRefusedException::MissingField(entry, QStringLiteral("origin"), QString::fromStdString(request));
  NetworkPolicy policy;
  policy.Cookies = Required<bool>(answer, "cookies", entry, request);
  policy.Authorization = Required<bool>(answer, "authorization", entry, request);
  policy.Cache = Required<bool>(answer, "cache", entry, request);
  policy.RequestTimeoutSeconds = Required<std::int32_t>(answer, "requestTimeoutSeconds", entry, request);
  policy.ResourceTimeoutSeconds = Required<std::int32_t>(answer, "resourceTimeoutSeconds", entry, request);
  policy.Origin = detail::Field<QString>(answer, "origin", entry, request);
  return policy;
}

NetworkAdmissionRecord NetworkAdmission(const QString& purpose, std::optional<bool> statisticsConsent,
                                        bool reportConsent) {
  const QString entry = QStringLiteral("pelko_network_admission");
  const std::string request = Written(Request{{"purpose", Node(purpose)},
                                      {"statisticsConsent", statisticsConsent ? Json(*statisticsConsent) : Json()},
                                      {"reportConsent", reportConsent}});
  const Json answer = Answer(pelko_network_admission(request), entry, request);
  // Read ahead of the return so that an answer lacking both fields is refused for "allowed";
  // inside the braces, which evaluate left to right, "reason" would be named first.
  const bool allowed = Required<bool>(answer, "allowed", entry, request);
  return {Required<QString>(answer, "reason", entry, request), allowed};
}

QString NetworkOutcome(std::int32_t status, const std::optional<QString>& code) {
  const std::string request = Written(Request{{"status", status}, {"code", OptionalText(code)}});
  return Outcome(pelko_network_outcome(request), QStringLiteral("pelko_network_outcome"), request);
}

UpdateFeedVerdict VerifyUpdateFeed(const Json& feed, const QStringList& publicKeys, const QString& currentVersion,
                                   const QString& now) {
  const QString entry = QStringLiteral("pelko_update_feed_verify");
  const std::string request = Written(Request{{"feed", feed},
                                      {"publicKeys", Nodes(publicKeys)},
                                      {"currentVersion", Node(currentVersion)},
                                      {"now", Node(now)}});
  const Json answer = Answer(pelko_update_feed_verify(request), entry, request);
  // Only the verdict itself is required. An absent or null reason or version becomes a null text,
  // while a value of another kind is still refused.
  const bool ok = Required<bool>(answer, "ok", entry, request);
  return {Optional<QString>(answer, "reason", QString(), entry, request),
          Optional<QString>(answer, "version", QString(), entry, request), ok};
}

QString AccountEntryStep(const QString& step, const QString& outcome) {
  const QString entry = QStringLiteral("pelko_account_entry_step");
  const std::string request = Written(Request{{"step", Node(step)}, {"outcome", Node(outcome)}});
  return Required<QString>(Answer(pelko_account_entry_step(request), entry, request), "next", entry, request);
}

QString SignUpOutcome(std::int32_t status, const std::optional<QString>& code) {
  const std::string request = Written(Request{{"status", status}, {"code", OptionalText(code)}});
  return Outcome(pelko_sign_up_outcome(request), QStringLiteral("pelko_sign_up_outcome"), request);
}

AccountTabTexts AccountTabCopy(bool isSignedIn, std::optional<bool> password) {
  const QString entry = QStringLiteral("pelko_account_tab_copy");
  const std::string request =
      Written(Request{{"isSignedIn", isSignedIn}, {"password", password ? Json(*password) : Json()}});
  const Json answer = Answer(pelko_account_tab_copy(request), entry, request);
  AccountTabTexts texts;
  texts.HeadlineKey = Required<QString>(answer, "headlineKey", entry, request);
  texts.HintKey = Optional<QString>(answer, "hintKey", QString(), entry, request);
  const auto buttons = answer.find("buttons");
  if (buttons != answer.end() && !buttons->is_null()) {
    // A wrong kind of list or element refuses the answer as a whole, naming no field, unlike
    // `Required` and `Optional`.
    if (!buttons->is_array()) throw CoreRefusedException(entry, QString::fromStdString(request));
    for (const Json& button : *buttons) {
      if (button.is_null()) continue;
      if (!button.is_string()) throw CoreRefusedException(entry, QString::fromStdString(request));
      // Empty names are dropped and the order is kept: ["a", "", null, "b"] gives a, b.
      if (!button.get_ref<const std::string&>().empty()) texts.Buttons.append(QString::fromStdString(button.get<std::string>()));
    }
  }
  return texts;
}

Json AccountEditing(const Request& request) {
  const std::string text = Written(request);
  return Answer(pelko_account_editing(text), QStringLiteral("pelko_account_editing"), text);
}

QString AccountEditMessage(const QString& error) {
  const Request request{{"action", "message"}, {"error", Node(error)}};
  // Writing the request a second time gives the same text `AccountEditing` sent, so the refusal
  // for a missing "key" carries the real request.
  return Required<QString>(AccountEditing(request), "key", QStringLiteral("pelko_account_editing"), Written(request));
}

}  // namespace CoreBridge
