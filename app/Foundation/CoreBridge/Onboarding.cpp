/*
 * Gives the first-run wizard its steps, pages, questions and answers, and gives the permission
 * rows and the try-out their states, all as decided by the core. The fixed lists come from one
 * constants entry that takes no request; the other wrappers write a JSON request and read one
 * member or a small record from the reply. Members read with Required have no fallback here, while
 * those read with Optional name the value used in their absence. Nothing read from the core is
 * kept between calls.
 */
#include "Foundation/CoreBridge/Onboarding.h"

namespace CoreBridge {
namespace {

const QString constantsEntry = QStringLiteral("pelko_onboarding_constants");

const Json& ConstantsArray(const Json& answer, const char* member) {
  // The result is a reference into the answer passed in, so that answer has to outlive its use.
  return RequiredArray(answer, member, constantsEntry, {});
}

// Asks the core anew on each call; the empty braces stand where other wrappers pass their request
// text, since this entry has none.
Json Constants() { return Answer(pelko_onboarding_constants(), constantsEntry, {}); }

}  // namespace

char* pelko_onboarding_constants() {
  // The cell is a function static, so it is built on the first call, with initialisation the
  // language makes thread-safe, and reused by later ones. The stubs below follow the same pattern
  // and differ in their entry name and in passing a request.
  static EntryCell cell("pelko_onboarding_constants");
  return cell.Call();
}

char* pelko_onboarding_progress(const std::string& request) {
  static EntryCell cell("pelko_onboarding_progress");
  return cell.Call(request);
}

char* pelko_onboarding_preselected_languages(const std::string& request) {
  static EntryCell cell("pelko_onboarding_preselected_languages");
  return cell.Call(request);
}

char* pelko_onboarding_about_answers(const std::string& request) {
  static EntryCell cell("pelko_onboarding_about_answers");
  return cell.Call(request);
}

char* pelko_permission_row_state(const std::string& request) {
  static EntryCell cell("pelko_permission_row_state");
  return cell.Call(request);
}

char* pelko_permission_action(const std::string& request) {
  static EntryCell cell("pelko_permission_action");
  return cell.Call(request);
}

char* pelko_tryout_readiness(const std::string& request) {
  static EntryCell cell("pelko_tryout_readiness");
  return cell.Call(request);
}

char* pelko_tryout_exit_choice(const std::string& request) {
  static EntryCell cell("pelko_tryout_exit_choice");
  return cell.Call(request);
}

// The temporary answer lives until the end of the full expression, so ToList can still read
// through the reference that ConstantsArray returns. Splitting this line and keeping just the
// reference would leave it dangling.
QStringList OnboardingSteps() { return ToList(ConstantsArray(Constants(), "steps"), constantsEntry, {}); }

QStringList OnboardingTourPages() { return ToList(ConstantsArray(Constants(), "tourPages"), constantsEntry, {}); }

std::vector<OnboardingAboutQuestion> OnboardingAboutQuestions() {
  // The answer needs a name here: the loop walks a reference into it, and a temporary made inside
  // the range expression could be destroyed before the first pass.
  const Json answer = Constants();
  std::vector<OnboardingAboutQuestion> questions;
  for (const Json& question : ConstantsArray(answer, "aboutQuestions")) {
    // A question that is not an object fails the whole call, so the caller gets either the full
    // list or an exception, not a shortened list.
    if (!question.is_object()) throw CoreRefusedException(constantsEntry, QString());
    const QString key = Required<QString>(question, "key", constantsEntry, {});
    const bool multiple = Optional<bool>(question, "multiple", false, constantsEntry, {});
    // The same helper reads the options, this time from the question instead of the whole answer.
    // Key, multiple and options follow the field order of the struct.
    questions.push_back({key, multiple, ToList(ConstantsArray(question, "options"), constantsEntry, {})});
  }
  return questions;
}

OnboardingProgressRecord OnboardingProgress(const QString& rawCurrentStep) {
  const QString entry = QStringLiteral("pelko_onboarding_progress");
  const std::string request = Written(Request{{"rawCurrentStep", Node(rawCurrentStep)}});
  const Json answer = Answer(pelko_onboarding_progress(request), entry, request);
  // The current step has no fallback. A reply without "next" gives an empty text, which marks the
  // last step, and one without "isSkippable" counts as skippable.
  return {Required<QString>(answer, "current", entry, request), Optional<QString>(answer, "next", QString(), entry, request),
          Optional<bool>(answer, "isSkippable", true, entry, request)};
}

QStringList OnboardingPreselectedLanguages(const QString& systemLanguageCode) {
  const std::string request = Written(Request{{"systemLanguageCode", Node(systemLanguageCode)}});
  return AnswerArray(pelko_onboarding_preselected_languages(request),
                     QStringLiteral("pelko_onboarding_preselected_languages"), request);
}

std::optional<Json> OnboardingAboutAnswers(const QStringList& purposes, const QString& occupation,
                                           const QString& source) {
  const std::string request = Written(Request{{"purposes", Nodes(purposes)},
                                   {"occupation", Node(occupation)},
                                   {"source", Node(source)}});
  const Json answer =
      Answer(pelko_onboarding_about_answers(request), QStringLiteral("pelko_onboarding_about_answers"), request);
  const auto answers = answer.find("answers");
  // Absent, null or non-object answers all count as none. An empty object is still returned as a
  // value, so a caller that treats "nothing answered" specially has to check for it too.
  if (answers == answer.end() || !answers->is_object()) return std::nullopt;
  return *answers;
}

QString PermissionRowState(const QString& status, double secondsSinceReturn) {
  const QString entry = QStringLiteral("pelko_permission_row_state");
  const std::string request = Written(Request{{"status", Node(status)}, {"secondsSinceReturn", secondsSinceReturn}});
  // The fallback is an empty text, so a caller has to be ready for a row without a state;
  // PermissionAction below names no such fallback.
  return Optional<QString>(Answer(pelko_permission_row_state(request), entry, request), "state", QString(), entry,
                           request);
}

QString PermissionAction(const QString& permission, const QString& status, bool promptedThisSession) {
  const QString entry = QStringLiteral("pelko_permission_action");
  const std::string request = Written(Request{{"permission", Node(permission)},
                                   {"status", Node(status)},
                                   {"promptedThisSession", promptedThisSession}});
  return Required<QString>(Answer(pelko_permission_action(request), entry, request), "action", entry, request);
}

QString TryoutReadiness(const QString& parakeetKind, double parakeetProgress, bool vadReady) {
  const QString entry = QStringLiteral("pelko_tryout_readiness");
  const std::string request =
      Written(Request{{"resources", Json::array({"parakeet", "vad"})},
           {"states",
            {{"parakeet", {{"kind", Node(parakeetKind)}, {"progress", parakeetProgress}}},
             {"vad", {{"kind", vadReady ? "ready" : "unavailable"}}}}}});
  return Required<QString>(Answer(pelko_tryout_readiness(request), entry, request), "kind", entry, request);
}

QString TryoutExitChoice(const QString& stage, bool dictationWarmingUp) {
  const QString entry = QStringLiteral("pelko_tryout_exit_choice");
  const std::string request =
      Written(Request{{"stage", Node(stage)}, {"dictationWarmingUp", dictationWarmingUp}});
  // The choice comes back as the core's own word and is not checked here against a list of known
  // ones.
  return Required<QString>(Answer(pelko_tryout_exit_choice(request), entry, request), "choice", entry, request);
}

}  // namespace CoreBridge
