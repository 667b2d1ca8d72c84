/*
 * Carries the questions of meeting detection to the core: is there a call, should the user be
 * asked, how long is a refusal remembered, has the call ended and which audio source to record.
 * The identity links the steps: detection returns it as JSON text, and the decline functions parse
 * that text back into JSON for their own requests. Nothing about a call is kept here between
 * steps, so the caller holds the identity, the list of declined calls and the start of a silence,
 * and passes them in again.
 */
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// Parsing puts the identity into the request as a JSON value; added as plain text it would arrive
// as one quoted string. Text that isn't JSON, the empty text included, throws before the core is
// called, so a candidate without an identity can't be used for the decline functions.
Json ParsedIdentity(const QString& identity) {
  Json parsed = Json::parse(identity.toStdString(), nullptr, false);
  if (parsed.is_discarded()) throw std::invalid_argument("identity");
  return parsed;
}

}  // namespace

char* pelko_meeting_candidate(const std::string& request) {
  static EntryCell cell("pelko_meeting_candidate");
  return cell.Call(request);
}

char* pelko_meeting_prompt(const std::string& request) {
  static EntryCell cell("pelko_meeting_prompt");
  return cell.Call(request);
}

char* pelko_meeting_detection_constants() {
  static EntryCell cell("pelko_meeting_detection_constants");
  return cell.Call();
}

char* pelko_meeting_decline_policy(const std::string& request) {
  static EntryCell cell("pelko_meeting_decline_policy");
  return cell.Call(request);
}

char* pelko_meeting_declined(const std::string& request) {
  static EntryCell cell("pelko_meeting_declined");
  return cell.Call(request);
}

char* pelko_meeting_end_policy(const std::string& request) {
  static EntryCell cell("pelko_meeting_end_policy");
  return cell.Call(request);
}

char* pelko_meeting_resolve_source(const std::string& request) {
  static EntryCell cell("pelko_meeting_resolve_source");
  return cell.Call(request);
}

char* pelko_meeting_flow_constants() {
  static EntryCell cell("pelko_meeting_flow_constants");
  return cell.Call();
}

MeetingCandidate MeetingCandidateFor(const QString& app, bool audioActive, const QString& host, const QString& url,
                                     const QString& windowTitle, std::optional<bool> microphoneActive) {
  const QString entry = QStringLiteral("pelko_meeting_candidate");
  const std::string request = Written(Request{{"app", Node(app)},
                                      {"audioActive", audioActive},
                                      {"microphoneActive", microphoneActive ? Json(*microphoneActive) : Json()},
                                      {"host", NullWhenEmpty(host)},
                                      {"url", NullWhenEmpty(url)},
                                      {"windowTitle", NullWhenEmpty(windowTitle)}});
  // A refusal (a null answer or JSON null) is no candidate; an answer of another shape is a fault
  // the caller hears of.
  const MeetingCandidate none{QStringLiteral(""), QStringLiteral(""), false};
  char* taken = pelko_meeting_candidate(request);
  // The pointer is tested before Take, because here a null answer is a normal outcome and must not
  // be treated as a failed call.
  if (taken == nullptr) return none;
  // Malformed text gives a discarded value, which is neither null nor an object. It therefore
  // passes the null test and ends in the exception, not in "no candidate".
  const Json answer = Json::parse(Take(taken, entry, request), nullptr, false);
  if (answer.is_null()) return none;
  if (!answer.is_object()) throw CoreRefusedException(entry, FromUtf8(request));
  const auto candidate = answer.find("candidate");
  // An object without a usable "candidate" counts as no call found, just as a refusal does.
  if (candidate == answer.end() || !candidate->is_object()) return none;
  const auto identity = candidate->find("identity");
  const bool hasIdentity = identity != candidate->end() && !identity->is_null();
  // dump() without an indent writes the identity on one line, in a form that ParsedIdentity can
  // read back. Found is true even when the service and identity are empty, so callers should test
  // Found and not the texts.
  return {Optional<QString>(*candidate, "service", QStringLiteral(""), entry, request),
          hasIdentity ? QString::fromStdString(identity->dump()) : QStringLiteral(""), true};
}

bool MeetingPrompt(const QString& app, const QString& service, const QStringList& silencedApplicationIDs,
                   const QStringList& silencedServiceIDs) {
  const QString entry = QStringLiteral("pelko_meeting_prompt");
  const std::string request = Written(Request{{"app", Node(app)},
                                      {"service", NullWhenEmpty(service)},
                                      {"silencedApplicationIDs", Nodes(silencedApplicationIDs)},
                                      {"silencedServiceIDs", Nodes(silencedServiceIDs)}});
  const Json answer = Answer(pelko_meeting_prompt(request), entry, request);
  const auto decision = answer.find("decision");
  // Just the exact text "ask" leads to a prompt; a missing decision, another type or another word
  // means the user is left alone. The type is tested first because get_ref throws when the value
  // isn't a string.
  return decision != answer.end() && decision->is_string() && decision->get_ref<const std::string&>() == "ask";
}

MeetingDetectionConstantsRecord MeetingDetectionConstants() {
  const QString entry = QStringLiteral("pelko_meeting_detection_constants");
  const Json answer = Answer(pelko_meeting_detection_constants(), entry, {});
  QStringList apps = RequiredTexts(answer, "apps", entry, {});
  QStringList browsers = RequiredTexts(answer, "browsers", entry, {});
  // The three lists have the same type and fill the record by position, so a changed order would
  // compile and silently swap apps, browsers and services.
  return {std::move(apps), std::move(browsers), RequiredTexts(answer, "services", entry, {})};
}

MeetingDeclinePolicyRecord MeetingDeclinePolicy(const QString& identity) {
  const QString entry = QStringLiteral("pelko_meeting_decline_policy");
  const std::string request = Written(Request{{"identity", ParsedIdentity(identity)}});
  const Json answer = Answer(pelko_meeting_decline_policy(request), entry, request);
  const bool remembered = Required<bool>(answer, "remembered", entry, request);
  // The time falls back to 0 when the answer gives none, while "remembered" must be present. A 0
  // can therefore mean that no time was stated.
  return {Optional<double>(answer, "forgetAfterSeconds", 0.0, entry, request), remembered};
}

Json MeetingDeclined(const Json& list, const QString& identity) {
  const QString entry = QStringLiteral("pelko_meeting_declined");
  const std::string request = Written(Request{{"list", list}, {"identity", ParsedIdentity(identity)}});
  const Json answer = Answer(pelko_meeting_declined(request), entry, request);
  // The caller's list isn't changed; the returned one replaces it and has to be stored, or the
  // refusal is lost.
  return RequiredArray(answer, "list", entry, request);
}

MeetingEndPolicyRecord MeetingEndPolicy(bool windowPresent, bool appAudioActive, std::int64_t now,
                                        std::optional<double> silenceStartedAt) {
  const QString entry = QStringLiteral("pelko_meeting_end_policy");
  // The silence start goes out as null when there is none. Sending 0 instead would claim a silence
  // that began at time zero.
  const std::string request = Written(Request{{"windowPresent", windowPresent},
                                      {"appAudioActive", appAudioActive},
                                      {"now", now},
                                      {"silenceStartedAt", silenceStartedAt ? Json(*silenceStartedAt) : Json()}});
  const Json answer = Answer(pelko_meeting_end_policy(request), entry, request);
  QString state = Required<QString>(answer, "state", entry, request);
  // The countdown falls back to 0, so the state, which is required, has to be read before a 0 is
  // given a meaning. The silence start stays optional, so that its absence can be handed back on
  // the next call unchanged.
  return {std::move(state), Optional<std::int32_t>(answer, "secondsRemaining", 0, entry, request),
          detail::Field<double>(answer, "silenceStartedAt", entry, request)};
}

QString MeetingResolveSource(const QList<MeetingAudioSource>& sources, const QString& activeName,
                             const QString& detectedName) {
  const QString entry = QStringLiteral("pelko_meeting_resolve_source");
  // Made an array explicitly, because a default JSON value is null: with no sources the core gets
  // [] and not null.
  Request sent = Request::array();
  // The inner braces hold two name and value pairs, which the JSON library turns into one object,
  // such as {"name": "X", "sounding": true}.
  for (const auto& source : sources) sent.push_back({{"name", Node(source.Name)}, {"sounding", source.Sounding}});
  const std::string request = Written(Request{{"sources", std::move(sent)},
                                      {"activeName", NullWhenEmpty(activeName)},
                                      {"detectedName", NullWhenEmpty(detectedName)}});
  const Json answer = Answer(pelko_meeting_resolve_source(request), entry, request);
  return Optional<QString>(answer, "name", QStringLiteral(""), entry, request);
}

bool MeetingSummaryShown() {
  const QString entry = QStringLiteral("pelko_meeting_flow_constants");
  // A missing "summaryShown" counts as false, so the summary is reported as shown only when the
  // core says so.
  return Optional<bool>(Answer(pelko_meeting_flow_constants(), entry, {}), "summaryShown", false, entry, {});
}

}  // namespace CoreBridge
