/*
 * Turns typed arguments into JSON requests for the core and reads its JSON answers back into Qt
 * and standard types. A wrapper builds the request text with Written, hands it to the pelko_
 * function of its entry, and passes the result to Answer, AnswerText or Take together with the
 * entry name and the request, so that a CoreRefusedException can name both. The pelko_ functions
 * hold a static EntryCell each, which is the only state kept here. Usage states live with the
 * caller: they come in as text and the new state goes back as text.
 */
#include "Foundation/CoreBridge/UsageAndMaintenance.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// The stored state as the request's value: JSON null for no state yet.
Json StateNode(const QString& state) {
  // A null QString counts as empty too, so both become JSON null here and never reach the parser,
  // which accepts no empty text.
  if (state.isEmpty()) return nullptr;
  // With exceptions turned off, the parser marks broken text as discarded instead of throwing. The
  // next line turns that into invalid_argument, so a damaged stored state is reported as a bad
  // argument before the core is called, not as a refusal by the core. Valid JSON of another shape,
  // such as a number, passes on to the core.
  Json node = Json::parse(state.toStdString(), nullptr, false);
  if (node.is_discarded()) throw std::invalid_argument("state");
  return node;
}

// Keeps an absent value apart from a measured zero: an empty optional is sent as null with its key
// still present, while 0.0 is sent as 0.0.
template <class T>
Json OrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// The cell is built on the first call and kept until the process ends; the language guarantees
// that simultaneous first calls build it only once. The name given to the cell must be the same
// entry name the wrapper below passes for its errors.
char* pelko_usage_dictation_add(const std::string& request) {
  static EntryCell cell("pelko_usage_dictation_add");
  return cell.Call(request);
}

char* pelko_usage_bucket_add(const std::string& request) {
  static EntryCell cell("pelko_usage_bucket_add");
  return cell.Call(request);
}

char* pelko_usage_window_event(const std::string& request) {
  static EntryCell cell("pelko_usage_window_event");
  return cell.Call(request);
}

char* pelko_usage_mode_name(const std::string& request) {
  static EntryCell cell("pelko_usage_mode_name");
  return cell.Call(request);
}

// Takes no request, so UsageLimits passes an empty request text to the readers that raise errors.
char* pelko_usage_limits() {
  static EntryCell cell("pelko_usage_limits");
  return cell.Call();
}

char* pelko_usage_keyboard_kinds() {
  static EntryCell cell("pelko_usage_keyboard_kinds");
  return cell.Call();
}

char* pelko_uninstall_kinds() {
  static EntryCell cell("pelko_uninstall_kinds");
  return cell.Call();
}

// The answer is the new state as text and is not looked into here. The caller has to keep it and
// pass it as the state of the next call, or this dictation is lost from the count.
QString AddDictation(const QString& state, double seconds, std::int32_t characters, double latency, bool tailTimedOut,
                     std::optional<double> recognizeElapsed, std::optional<double> translateElapsed,
                     std::optional<double> styleElapsed) {
  const std::string request = Written(Request{{"state", StateNode(state)},
                                   {"seconds", seconds},
                                   {"characters", characters},
                                   {"latency", latency},
                                   {"tailTimedOut", tailTimedOut},
                                   {"recognizeElapsed", OrNull(recognizeElapsed)},
                                   {"translateElapsed", OrNull(translateElapsed)},
                                   {"styleElapsed", OrNull(styleElapsed)}});
  return AnswerText(pelko_usage_dictation_add(request), QStringLiteral("pelko_usage_dictation_add"), request);
}

// Only the seconds are mandatory; the other measures may be absent and then go as null. The key
// here is "chars" where AddDictation sends "characters", so the two requests can't share one
// builder.
QString AddToBucket(const QString& state, double seconds, std::optional<std::int32_t> chars,
                    std::optional<double> speechSeconds, std::optional<double> latencyMs,
                    std::optional<double> recognizeMs, std::optional<double> translateMs, std::optional<double> styleMs) {
  const std::string request = Written(Request{{"state", StateNode(state)},
                                   {"seconds", seconds},
                                   {"chars", OrNull(chars)},
                                   {"speechSeconds", OrNull(speechSeconds)},
                                   {"latencyMs", OrNull(latencyMs)},
                                   {"recognizeMs", OrNull(recognizeMs)},
                                   {"translateMs", OrNull(translateMs)},
                                   {"styleMs", OrNull(styleMs)}});
  return AnswerText(pelko_usage_bucket_add(request), QStringLiteral("pelko_usage_bucket_add"), request);
}

std::pair<QString, bool> WindowEvent(const QString& build, double windowSeconds, const Json& window) {
  // Without this check a JSON null would quietly turn into an object at the first keyed assignment
  // below, and a window holding only the build and the length would be sent.
  if (window.is_null()) throw std::invalid_argument("window");
  Json copy = window;
  // Keyed assignment replaces a "build" or "windowSeconds" the window already carries, so the
  // arguments win.
  copy["build"] = Node(build);
  copy["windowSeconds"] = windowSeconds;
  // Erasing by key does nothing when the window has no "startedAt".
  copy.erase("startedAt");
  const std::string request = Written(copy);
  const QString entry = QStringLiteral("pelko_usage_window_event");
  const Json answer = Answer(pelko_usage_window_event(request), entry, request);
  // A missing event and a null one both become "{}", and a missing "isEmpty" counts as true. An
  // answer of {} therefore gives the pair "{}" and true, which tells the caller there is nothing
  // to send.
  const auto event = answer.find("event");
  const QString eventText =
      event == answer.end() || event->is_null() ? QStringLiteral("{}") : QString::fromStdString(event->dump());
  return {eventText, Optional<bool>(answer, "isEmpty", true, entry, request)};
}

// Gives a null QString when the answer names no mode, so callers must expect one.
QString UsageModeName(const QString& combo) {
  const std::string request = Written(Request{{"combo", Node(combo)}});
  const QString entry = QStringLiteral("pelko_usage_mode_name");
  return Optional<QString>(Answer(pelko_usage_mode_name(request), entry, request), "mode", QString(), entry, request);
}

UsageLimitsRecord UsageLimits() {
  const QString entry = QStringLiteral("pelko_usage_limits");
  const Json answer = Answer(pelko_usage_limits(), entry, {});
  // The values fill UsageLimitsRecord by position, so their order must follow its fields; two
  // swapped doubles would still compile. The first two fall back to 0 when absent, while the other
  // four raise an error.
  return {Optional<std::int64_t>(answer, "maximum", 0, entry, {}),
          Optional<double>(answer, "minimumSpeechSeconds", 0, entry, {}),
          Required<double>(answer, "windowSeconds", entry, {}),
          Required<double>(answer, "quietSeconds", entry, {}),
          Required<double>(answer, "maxHoldSeconds", entry, {}),
          Required<std::int32_t>(answer, "maxQueued", entry, {})};
}

QStringList UsageKeyboardKinds() {
  const QString entry = QStringLiteral("pelko_usage_keyboard_kinds");
  const Json answer = Answer(pelko_usage_keyboard_kinds(), entry, {});
  const auto kinds = answer.find("kinds");
  // A "kinds" that is present but not an array is reported in the same way as a missing one,
  // before ToList walks it.
  if (kinds == answer.end() || !kinds->is_array()) throw CoreRefusedException::MissingField(entry, QStringLiteral("kinds"), {});
  return ToList(*kinds, entry, {});
}

std::vector<UninstallKind> UninstallKinds() {
  const QString entry = QStringLiteral("pelko_uninstall_kinds");
  const Json answer = Answer(pelko_uninstall_kinds(), entry, {});
  const auto kinds = answer.find("kinds");
  if (kinds == answer.end() || !kinds->is_array()) throw CoreRefusedException::MissingField(entry, QStringLiteral("kinds"), {});
  std::vector<UninstallKind> rows;
  for (const Json& row : *kinds) {
    // Rows that are not objects are skipped, but an object without a kind or an action fails the
    // whole call, so no partial list is returned. For example, [5, {"kind": "a", "action": "b"}]
    // gives one row, and adding {"kind": "c"} makes it throw. A missing "why" is accepted and left
    // null.
    if (!row.is_object()) continue;
    const auto kind = detail::Field<QString>(row, "kind", entry, {});
    const auto action = detail::Field<QString>(row, "action", entry, {});
    if (!kind || !action) throw CoreRefusedException::MissingField(entry, QStringLiteral("kind/action"), {});
    rows.push_back({*kind, *action, Optional<QString>(row, "why", QString(), entry, {})});
  }
  return rows;
}

char* pelko_model_obsolete_versions(const std::string& request) {
  static EntryCell cell("pelko_model_obsolete_versions");
  return cell.Call(request);
}

// An empty list is not handled apart: the core is still asked, and its answer must still hold
// "obsolete".
QStringList ModelObsoleteVersions(const QStringList& installed) {
  const QString entry = QStringLiteral("pelko_model_obsolete_versions");
  const std::string request = Written(Request{{"installed", Nodes(installed)}});
  return RequiredTexts(Answer(pelko_model_obsolete_versions(request), entry, request), "obsolete", entry, request);
}

char* pelko_word_alternatives_merge(const std::string& request) {
  static EntryCell cell("pelko_word_alternatives_merge");
  return cell.Call(request);
}

char* pelko_word_alternatives_check(const std::string& request) {
  static EntryCell cell("pelko_word_alternatives_check");
  return cell.Call(request);
}

char* pelko_subtitle_model_constants() {
  static EntryCell cell("pelko_subtitle_model_constants");
  return cell.Call();
}

// The answer is a bare array and not an object with fields, so the text is fetched with Take and
// parsed here instead of through Answer.
Json WordAlternativesMerge(const Request& request) {
  const QString entry = QStringLiteral("pelko_word_alternatives_merge");
  const std::string text = Written(request);
  Json answer = Json::parse(Take(pelko_word_alternatives_merge(text), entry, text), nullptr, false);
  // A discarded parse result is not an array either, so this one test covers both broken JSON and
  // a wrong shape. An empty array passes.
  if (!answer.is_array()) throw CoreRefusedException(entry, QString::fromStdString(text));
  return answer;
}

Json WordAlternativesCheck(const Request& request) {
  const std::string text = Written(request);
  return Answer(pelko_word_alternatives_check(text), QStringLiteral("pelko_word_alternatives_check"), text);
}

// Asks the core on every call; nothing is cached here.
std::int32_t SubtitleTailLength() {
  const QString entry = QStringLiteral("pelko_subtitle_model_constants");
  return Required<std::int32_t>(Answer(pelko_subtitle_model_constants(), entry, {}), "tailLength", entry, {});
}

char* pelko_whole_pass_plan(const std::string& request) {
  static EntryCell cell("pelko_whole_pass_plan");
  return cell.Call(request);
}

char* pelko_whole_pass_pick(const std::string& request) {
  static EntryCell cell("pelko_whole_pass_pick");
  return cell.Call(request);
}

// An unmeasured speed is sent as null, not as 0. Both answer fields are required, so the deadline
// must be present even when "run" is false, and the record's defaults never stand in for a missing
// field.
WholePassPlanRecord WholePassPlan(double audioSeconds, bool overflowed,
                                  std::optional<double> recognitionSecondsPerAudioSecond) {
  const QString entry = QStringLiteral("pelko_whole_pass_plan");
  const std::string request =
      Written(Request{{"audioSeconds", audioSeconds},
           {"overflowed", overflowed},
           {"recognitionSecondsPerAudioSecond",
            recognitionSecondsPerAudioSecond ? Json(*recognitionSecondsPerAudioSecond) : Json()}});
  const Json answer = Answer(pelko_whole_pass_plan(request), entry, request);
  WholePassPlanRecord plan;
  plan.Run = Required<bool>(answer, "run", entry, request);
  plan.DeadlineSeconds = Required<double>(answer, "deadlineSeconds", entry, request);
  return plan;
}

std::pair<QString, QString> WholePassPick(const QString& joined, const QString& whole) {
  const QString entry = QStringLiteral("pelko_whole_pass_pick");
  const std::string request = Written(Request{{"joined", Node(joined)}, {"whole", Node(whole)}});
  const Json answer = Answer(pelko_whole_pass_pick(request), entry, request);
  // The text is read before the source, so an answer lacking both is reported as missing "text".
  QString text = Required<QString>(answer, "text", entry, request);
  return {std::move(text), Required<QString>(answer, "source", entry, request)};
}

}  // namespace CoreBridge
