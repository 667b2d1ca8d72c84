/*
 * Passes bug hunt data through the core and turns the answers into records the program can show,
 * and composes the menu that carries the hunt's state. Most wrappers hand their request to `Call`,
 * then read fields with the lenient `Hunt...` readers, which return a null text, none or a
 * fallback where a field is absent or of another kind. Only a few fields are essential enough to
 * refuse the answer, such as a single report's number or the fetch decision. All readers go
 * through `MemberOf`, which accepts a null node, so nested lookups need no checks in between.
 */
#include "Foundation/CoreBridge/BugHunt.h"

namespace CoreBridge {
namespace {

// Null in, null out: a missing parent reads like a missing member. A member holding JSON null
// still gives a pointer, so callers test the kind too. The pointer leads into `node` and is valid
// only while that JSON value lives.
const Json* MemberOf(const Json* node, const char* key) {
  if (node == nullptr || !node->is_object()) return nullptr;
  const auto found = node->find(key);
  return found == node->end() ? nullptr : &*found;
}

// The elements of an array member; JSON null elements read as absent nodes, any other kind that
// is not an object fails as the JSON library's wrong-kind error would.
template <class Record, class Read>
std::vector<Record> Records(const Json* array, const QString& entry, const std::string& request, Read read) {
  std::vector<Record> records;
  // A missing list and a member that is not an array both count as no records; only a wrong
  // element inside a real array is refused.
  if (array == nullptr || !array->is_array()) return records;
  for (const Json& element : *array) {
    if (!element.is_null() && !element.is_object()) throw CoreRefusedException(entry, QString::fromStdString(request));
    // The reader appends to the list itself, so it decides whether an element yields a record at
    // all. It must cope with a null node, which stands for a JSON null element.
    read(records, element.is_null() ? nullptr : &element);
  }
  return records;
}

std::optional<HuntReportSummary> ReadHuntSummary(const Json* node) {
  const auto number = HuntNumber(node, "number");
  if (!number) return std::nullopt;
  // Tests for null, not for empty: a title sent as "" stays, and an absent "kindKey" becomes
  // "hunt.kind.unknown". The category, its key and the update time get no fallback and stay null
  // when absent.
  const auto orFallback = [](QString text, const char* fallback) { return text.isNull() ? QString::fromUtf8(fallback) : text; };
  return HuntReportSummary{*number,
                           orFallback(HuntString(node, "kind"), ""),
                           orFallback(HuntString(node, "kindKey"), "hunt.kind.unknown"),
                           HuntString(node, "category"),
                           HuntString(node, "categoryKey"),
                           orFallback(HuntString(node, "title"), ""),
                           orFallback(HuntString(node, "status"), ""),
                           orFallback(HuntString(node, "statusKey"), "hunt.status.unknown"),
                           HuntFlag(node, "closed", false),
                           orFallback(HuntString(node, "replyMode"), "field"),
                           HuntFlag(node, "meTooAllowed", false),
                           HuntNumber(node, "points").value_or(0),
                           HuntFlag(node, "unread", false),
                           HuntString(node, "updatedAt")};
}

// Same rule as in the summary: the fallback replaces an absent or non-text member, never an empty
// text.
QString TextOr(const Json* node, const char* key, const char* fallback) {
  const QString text = HuntString(node, key);
  return text.isNull() ? QString::fromUtf8(fallback) : text;
}

// Never fails: a null node gives a message with empty author and body, no screenshots and no
// system note.
HuntMessage ReadHuntMessage(const Json* node) {
  std::optional<HuntSystemNote> system;
  const Json* note = MemberOf(node, "system");
  if (note != nullptr && note->is_object()) {
    const Json* args = MemberOf(note, "pointsArgs");
    // Arguments stay none unless they are an object, so a note without arguments differs from one
    // with an empty set.
    system = HuntSystemNote{TextOr(note, "textKey", "hunt.system.updated"), HuntString(note, "pointsKey"),
                            args != nullptr && args->is_object() ? std::optional<Json>(*args) : std::nullopt};
  }
  return {HuntString(node, "id"), TextOr(node, "author", ""), TextOr(node, "body", ""),
          HuntStrings(MemberOf(node, "screenshots")), HuntString(node, "createdAt"), std::move(system)};
}

// Reads the two shapes of a check. Accepted: the text found under `textKey` and the two versions,
// with no refusal data. Refused: the reason, message key and arguments, with no text. An answer
// without a boolean "ok" counts as refused, with the reason "unknown" if none is given.
HuntCheck ReadHuntCheck(const Json& answer, const char* textKey) {
  if (HuntFlag(&answer, "ok", false)) {
    return {true, HuntString(&answer, textKey), QString(), QString(), std::nullopt, HuntString(&answer, "appVersion"),
            HuntString(&answer, "osVersion")};
  }
  const Json* args = MemberOf(&answer, "messageArgs");
  // A refusal has an object here even when the core sends no arguments, so none is found only on
  // an accepted check.
  return {false, QString(), TextOr(&answer, "refusal", "unknown"), HuntString(&answer, "messageKey"),
          args != nullptr && args->is_object() ? *args : Json::object(), QString(), QString()};
}

Json Call(char* (*stub)(const std::string&), const char* entry, const std::string& request) {
  return Answer(stub(request), QString::fromUtf8(entry), request);
}

}  // namespace

// The static cell sits inside each expanded function, so every entry binds separately and keeps
// its address for later calls.
#define PELKO_HUNT_STUB(name)                       \
  char* name(const std::string& request) {          \
    static EntryCell cell(#name);                   \
    return cell.Call(request);                      \
  }
PELKO_HUNT_STUB(pelko_hunt_me)
PELKO_HUNT_STUB(pelko_hunt_reports)
PELKO_HUNT_STUB(pelko_hunt_report)
PELKO_HUNT_STUB(pelko_hunt_similar)
PELKO_HUNT_STUB(pelko_hunt_error)
PELKO_HUNT_STUB(pelko_hunt_message_check)
PELKO_HUNT_STUB(pelko_hunt_nickname)
PELKO_HUNT_STUB(pelko_hunt_similar_query)
PELKO_HUNT_STUB(pelko_hunt_fetch_decision)
PELKO_HUNT_STUB(pelko_menu_roles)
#undef PELKO_HUNT_STUB

char* pelko_hunt_constants() {
  static EntryCell cell("pelko_hunt_constants");
  return cell.Call();
}

// `ComposeMenu` sends this under "hunt"; a null promo goes out as JSON null.
Request HuntMenuState::ToJson() const {
  return {{"points", Points}, {"threshold", Threshold}, {"unread", Unread}, {"signedIn", SignedIn}, {"promo", Node(Promo)}};
}

// The null text marks "absent or not a text", while an empty JSON string comes back empty but not
// null. `TextOr` and the label code depend on that difference.
QString HuntString(const Json* node, const char* key) {
  const Json* value = MemberOf(node, key);
  if (value == nullptr || !value->is_string()) return QString();
  return QString::fromStdString(value->get_ref<const std::string&>());
}

// None covers an absent member as well as one `detail::Read` does not accept, so a wrong kind ends
// in the caller's default rather than in a refusal.
std::optional<std::int64_t> HuntNumber(const Json* node, const char* key) {
  const Json* value = MemberOf(node, key);
  if (value == nullptr) return std::nullopt;
  return detail::Read<std::int64_t>(*value);
}

// Accepts whole numbers too, so a multiplier sent as 2 reads as 2.0.
double HuntDouble(const Json* node, const char* key, double fallback) {
  const Json* value = MemberOf(node, key);
  return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

// Only a JSON true or false counts; 1 or "true" gives the fallback.
bool HuntFlag(const Json* node, const char* key, bool fallback) {
  const Json* value = MemberOf(node, key);
  return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

// Always gives an argument object, empty when the node or its "args" is missing, so users of a
// label need no null case.
MenuLabel HuntLabel(const Json* node, const QString& fallbackKey) {
  const Json* args = MemberOf(node, "args");
  const QString key = HuntString(node, "key");
  return {key.isNull() ? fallbackKey : key, args != nullptr && args->is_object() ? *args : Json::object()};
}

// Elements that are not texts are skipped silently, where `ToList` would refuse them; empty texts
// are kept.
QStringList HuntStrings(const Json* node) {
  QStringList texts;
  if (node == nullptr || !node->is_array()) return texts;
  for (const Json& element : *node) {
    if (element.is_string()) texts.append(QString::fromStdString(element.get_ref<const std::string&>()));
  }
  return texts;
}

HuntMe HuntMeOf(const Json& answer) {
  // The caller's JSON value is itself the whole request, not wrapped under a key.
  const std::string request = Written(answer);
  const Json me = Call(pelko_hunt_me, "pelko_hunt_me", request);
  HuntMe record;
  record.HunterNumber = HuntNumber(&me, "hunterNumber");
  record.Nickname = HuntString(&me, "nickname");
  record.ShowOnBoard = HuntFlag(&me, "showOnBoard", true);
  record.Points = HuntNumber(&me, "points").value_or(0);
  record.Threshold = HuntNumber(&me, "threshold").value_or(100);
  record.Multiplier = HuntDouble(&me, "multiplier", 1);
  record.Halved = HuntFlag(&me, "halved", false);
  record.EmailVerified = HuntFlag(&me, "emailVerified", true);
  record.Unread = HuntNumber(&me, "unread").value_or(0);
  record.Ratio = HuntDouble(&me, "ratio", 0);
  record.Progress = HuntLabel(MemberOf(&me, "progress"), QStringLiteral("hunt.progress"));
  record.MultiplierKey = HuntString(&me, "multiplierKey");
  record.EmailKey = HuntString(&me, "emailKey");
  const QString promo = HuntString(&me, "promo");
  // An empty promo counts as unknown too, hence the test for empty rather than null.
  record.Promo = promo.isEmpty() ? QStringLiteral("unknown") : promo;
  record.PromoEndsAt = HuntString(&me, "promoEndsAt");
  const Json* state = MemberOf(&me, "menuState");
  const QString statePromo = HuntString(state, "promo");
  // Each gap in the menu state is filled from the record, so points, threshold, unread and promo
  // must be read before this. An answer of just {"points": 40} gives a menu state of 40 points,
  // threshold 100, nothing unread, signed in and promo "unknown".
  record.MenuState = {HuntNumber(state, "points").value_or(record.Points),
                      HuntNumber(state, "threshold").value_or(record.Threshold),
                      HuntNumber(state, "unread").value_or(record.Unread), HuntFlag(state, "signedIn", true),
                      statePromo.isEmpty() ? record.Promo : statePromo};
  return record;
}

std::vector<HuntReportSummary> HuntReports(const Json& answer) {
  const std::string request = Written(answer);
  const Json reports = Call(pelko_hunt_reports, "pelko_hunt_reports", request);
  return Records<HuntReportSummary>(MemberOf(&reports, "reports"), QStringLiteral("pelko_hunt_reports"), request,
                                    [](auto& list, const Json* node) {
                                      // Reports without a number are left out instead of failing
                                      // the list: [null, {"number": 7}, {"title": "x"}] gives one
                                      // summary.
                                      if (auto summary = ReadHuntSummary(node)) list.push_back(std::move(*summary));
                                    });
}

HuntReportDetail HuntReport(const Json& answer) {
  const std::string request = Written(answer);
  const QString entry = QStringLiteral("pelko_hunt_report");
  const Json report = Call(pelko_hunt_report, "pelko_hunt_report", request);
  auto summary = ReadHuntSummary(&report);
  // With a single report there is nothing to skip to, so a missing number refuses the answer.
  if (!summary) throw CoreRefusedException::MissingField(entry, QStringLiteral("number"), QString::fromStdString(request));
  HuntReportDetail detail{std::move(*summary), HuntString(&report, "createdAt"), {}, HuntStrings(MemberOf(&report, "screenshots")), {}};
  // No element is filtered here: a JSON null becomes a field with empty name and text under
  // "hunt.field.other", so the list keeps the length and order of the array.
  detail.Fields = Records<HuntField>(MemberOf(&report, "fields"), entry, request, [](auto& list, const Json* node) {
    list.push_back({TextOr(node, "name", ""), TextOr(node, "key", "hunt.field.other"), TextOr(node, "text", "")});
  });
  detail.Messages = Records<HuntMessage>(MemberOf(&report, "messages"), entry, request,
                                         [](auto& list, const Json* node) { list.push_back(ReadHuntMessage(node)); });
  return detail;
}

std::vector<HuntSimilarReport> HuntSimilar(const QString& kind, const Json& answer) {
  const Json* reports = MemberOf(&answer, "reports");
  // Only the list is taken out of `answer`; without one the core gets an explicit JSON null.
  const std::string request = Written(Request{{"kind", Node(kind)}, {"reports", reports ? *reports : Json(nullptr)}});
  const Json similar = Call(pelko_hunt_similar, "pelko_hunt_similar", request);
  return Records<HuntSimilarReport>(MemberOf(&similar, "reports"), QStringLiteral("pelko_hunt_similar"), request,
                                    [](auto& list, const Json* node) {
                                      // Unlike in `HuntReports`, an entry without a number is
                                      // kept, with number 0.
                                      list.push_back({HuntNumber(node, "number").value_or(0), TextOr(node, "title", ""),
                                                      TextOr(node, "status", ""),
                                                      TextOr(node, "statusKey", "hunt.status.unknown"),
                                                      HuntNumber(node, "meTooCount").value_or(0),
                                                      HuntFlag(node, "meTooAllowed", false)});
                                    });
}

std::pair<QString, bool> HuntError(std::int32_t status, const QString& code) {
  const std::string request = Written(Request{{"status", status}, {"code", Node(code)}});
  const Json answer = Call(pelko_hunt_error, "pelko_hunt_error", request);
  // An answer without a key still yields a message to show, and a retry is suggested only on an
  // explicit true.
  return {TextOr(&answer, "key", "hunt.error.unknown"), HuntFlag(&answer, "retryLater", false)};
}

HuntCheck HuntMessageCheck(const QString& kind, const QString& body, std::int32_t screenshots, const QString& appVersion,
                           const QString& osVersion) {
  const std::string request = Written(Request{{"kind", Node(kind)},
                                   {"body", Node(body)},
                                   {"screenshots", screenshots},
                                   {"appVersion", Node(appVersion)},
                                   {"osVersion", Node(osVersion)}});
  // The accepted text is read from the core's answer, not copied from the argument, so the caller
  // gets the body as the core returned it.
  return ReadHuntCheck(Call(pelko_hunt_message_check, "pelko_hunt_message_check", request), "body");
}

HuntCheck HuntNickname(const QString& nickname) {
  const std::string request = Written(Request{{"nickname", Node(nickname)}});
  return ReadHuntCheck(Call(pelko_hunt_nickname, "pelko_hunt_nickname", request), "nickname");
}

std::pair<QString, bool> HuntSimilarQuery(const QString& text) {
  const std::string request = Written(Request{{"text", Node(text)}});
  const Json answer = Call(pelko_hunt_similar_query, "pelko_hunt_similar_query", request);
  // Without a "q" the query is a null text, and without a true "ask" the flag is false.
  return {HuntString(&answer, "q"), HuntFlag(&answer, "ask", false)};
}

bool HuntShouldFetch(const QString& event, std::int64_t nowSeconds, std::optional<std::int64_t> lastFetchSeconds,
                     bool signedIn, bool reportConsent) {
  const std::string request = Written(Request{{"event", Node(event)},
                                   {"nowSeconds", nowSeconds},
                                   {"lastFetchSeconds", lastFetchSeconds ? Json(*lastFetchSeconds) : Json(nullptr)},
                                   {"signedIn", signedIn},
                                   {"reportConsent", reportConsent}});
  const QString entry = QStringLiteral("pelko_hunt_fetch_decision");
  // The one yes-or-no read here that has no default: an answer without a boolean "fetch" is
  // refused rather than taken as either choice.
  return Required<bool>(Answer(pelko_hunt_fetch_decision(request), entry, request), "fetch", entry, request);
}

Json HuntConstants() { return Answer(pelko_hunt_constants(), QStringLiteral("pelko_hunt_constants"), {}); }

// Each call asks the core again, as no answer is kept here; to read several constants, call
// `HuntConstants` once and read its fields.
std::int32_t HuntConstant(const char* name) {
  return Required<std::int32_t>(HuntConstants(), name, QStringLiteral("pelko_hunt_constants"), {});
}

MenuComposition ComposeMenu(bool hasPermissionsWarning, bool hasHotkeyWarning, bool hasReportWindow,
                            bool hasFeatureRequestWindow, bool hasAutoKeyboard, bool hasKeyboardReport, bool hasDemo,
                            bool reportsOn, const std::optional<HuntMenuState>& huntState) {
  Request request = {{"hasPermissionsWarning", hasPermissionsWarning}, {"hasHotkeyWarning", hasHotkeyWarning},
                     {"hasReportWindow", hasReportWindow},             {"hasFeatureRequestWindow", hasFeatureRequestWindow},
                     {"hasAutoKeyboard", hasAutoKeyboard},             {"hasKeyboardReport", hasKeyboardReport},
                     {"hasDemo", hasDemo}};
  // With reports off, both keys are left out entirely rather than sent as false or null, and a
  // given `huntState` is ignored.
  if (reportsOn) {
    request["hasReports"] = true;
    if (huntState) request["hunt"] = huntState->ToJson();
  }
  const std::string text = Written(request);
  const QString entry = QStringLiteral("pelko_menu_roles");
  const Json answer = Answer(pelko_menu_roles(text), entry, text);
  const Json* roles = MemberOf(&answer, "roles");
  // The roles are the menu itself, so they are required, while everything read after them is
  // optional.
  if (roles == nullptr || !roles->is_array()) throw CoreRefusedException::MissingField(entry, QStringLiteral("roles"), QString::fromStdString(text));
  MenuComposition composition{ToList(*roles, entry, text), false, {}};
  const Json* hunt = MemberOf(&answer, "hunt");
  // Without a hunt object the roles stand alone: no group and no labels.
  if (hunt == nullptr || !hunt->is_object()) return composition;
  composition.HuntGroup = HuntFlag(hunt, "group", false);
  const Json* labels = MemberOf(hunt, "labels");
  if (labels == nullptr || !labels->is_object()) return composition;
  for (const auto& [name, label] : labels->items()) {
    // A label with no text under "key" is left out, not given a made-up key, so the null fallback
    // passed below is never used.
    if (!label.is_object() || HuntString(&label, "key").isNull()) continue;
    composition.Labels[QString::fromStdString(name)] = HuntLabel(&label, QString());
  }
  return composition;
}

}  // namespace CoreBridge
