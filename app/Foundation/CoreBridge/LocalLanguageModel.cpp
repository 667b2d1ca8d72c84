/*
 * Asks the core how the local language model is to be used: which model, which sampling values,
 * which prompt, whether a job may run, how its outcome reads and how long the model stays loaded.
 * Requests go out as JSON text, and the answers become small records, plain values or, for the
 * outcome, the keep choices and the manifest, JSON that is passed on without being interpreted. No
 * call here depends on an earlier one; apart from the entry cells nothing is remembered.
 */
#include "Foundation/CoreBridge/LocalLanguageModel.h"

#include <cmath>
#include <limits>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Truncated.h"

namespace CoreBridge {
namespace {

// Converting a double outside the target's range to an integer is undefined in C++, so both ends
// are cut off before the cast. NaN needs its own test, since each comparison with it is false and
// it would otherwise reach the cast. Examples: -3 gives 0, 7.9 gives 7 and 5000000000 gives
// 4294967295.
std::uint32_t SaturatedUint32(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

}  // namespace

char* pelko_intelligence_model_selection(const std::string& request) {
  static EntryCell cell("pelko_intelligence_model_selection");
  return cell.Call(request);
}

char* pelko_llm_sampling(const std::string& request) {
  static EntryCell cell("pelko_llm_sampling");
  return cell.Call(request);
}

char* pelko_model_adapter_prompt(const std::string& request) {
  static EntryCell cell("pelko_model_adapter_prompt");
  return cell.Call(request);
}

char* pelko_local_engine_admission(const std::string& request) {
  static EntryCell cell("pelko_local_engine_admission");
  return cell.Call(request);
}

char* pelko_local_engine_outcome(const std::string& request) {
  static EntryCell cell("pelko_local_engine_outcome");
  return cell.Call(request);
}

char* pelko_local_model_keep_choices() {
  static EntryCell cell("pelko_local_model_keep_choices");
  return cell.Call();
}

char* pelko_local_model_keep_normalize(const std::string& request) {
  static EntryCell cell("pelko_local_model_keep_normalize");
  return cell.Call(request);
}

char* pelko_term_judge_model_manifest() {
  static EntryCell cell("pelko_term_judge_model_manifest");
  return cell.Call();
}

ModelSelection IntelligenceModelSelection(const QString& chosen, const QStringList& installed, const QStringList& catalogOrder) {
  const QString entry = QStringLiteral("pelko_intelligence_model_selection");
  const std::string request =
      Written(Request{{"chosen", Node(chosen)}, {"installed", Nodes(installed)}, {"catalogOrder", Nodes(catalogOrder)}});
  const Json answer = Answer(pelko_intelligence_model_selection(request), entry, request);
  // Both keys must be there, even when one of them would do.
  for (const char* field : {"active", "autoAssigned"}) {
    // The Optional reads below turn a missing key into a null text, which is also how "no model"
    // looks. Testing for the key first keeps a broken answer from passing as an empty choice.
    if (!answer.contains(field)) {
      throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
    }
  }
  return {Optional<QString>(answer, "active", QString(), entry, request),
          Optional<QString>(answer, "autoAssigned", QString(), entry, request)};
}

SamplingSettings LlmSampling(const QString& attempt, const QString& answerKind) {
  const QString entry = QStringLiteral("pelko_llm_sampling");
  const std::string request = Written(Request{{"attempt", Node(attempt)}, {"answer", Node(answerKind)}});
  const Json answer = Answer(pelko_llm_sampling(request), entry, request);
  // Numbers are read as doubles first and narrowed at the end, each in the way its field needs:
  // the seed is cut off at the limits of 32 unsigned bits, while the two counts go through
  // Truncated.
  const double topK = Required<double>(answer, "topK", entry, request);
  const double temperature = Required<double>(answer, "temperature", entry, request);
  const double seed = Required<double>(answer, "seed", entry, request);
  const double repeatPenalty = Required<double>(answer, "repeatPenalty", entry, request);
  const double penaltyLastTokens = Required<double>(answer, "penaltyLastTokens", entry, request);
  // The values fill SamplingSettings by position, so their order must follow the declaration of
  // its fields. Swapping the temperature and the repeat penalty would still compile, as both are
  // floats.
  return {Truncated(topK), static_cast<float>(temperature), SaturatedUint32(seed), static_cast<float>(repeatPenalty),
          Truncated(penaltyLastTokens)};
}

QString ModelAdapterPrompt(const QString& adapter, const QString& system, const QString& user, bool thinking) {
  const QString entry = QStringLiteral("pelko_model_adapter_prompt");
  const std::string request = Written(Request{{"adapter", Node(adapter)},
                                      {"system", Node(system)},
                                      {"user", Node(user)},
                                      {"thinking", thinking}});
  const Json answer = Answer(pelko_model_adapter_prompt(request), entry, request);
  return Required<QString>(answer, "prompt", entry, request);
}

QString LocalEngineAdmission(bool modelResolved, std::int32_t inputLength) {
  const QString entry = QStringLiteral("pelko_local_engine_admission");
  const std::string request = Written(Request{{"modelResolved", modelResolved}, {"inputLength", inputLength}});
  const Json answer = Answer(pelko_local_engine_admission(request), entry, request);
  // A missing "refusal" isn't a failure: it gives the null text that means the job may run.
  return Optional<QString>(answer, "refusal", QString(), entry, request);
}

Json LocalEngineOutcome(const QString& outcome, const QString& generatedText, std::optional<bool> entitiesPreserved,
                        bool containsLeakedControlTokens, const QString& originalText) {
  const QString entry = QStringLiteral("pelko_local_engine_outcome");
  // "entitiesPreserved" has three states. An empty optional goes out as JSON null, so the core can
  // tell "no value" from false.
  const std::string request = Written(Request{{"outcome", Node(outcome)},
                                      {"generatedText", Node(generatedText)},
                                      {"originalText", Node(originalText)},
                                      {"entitiesPreserved", entitiesPreserved ? Request(*entitiesPreserved) : Request()},
                                      {"containsLeakedControlTokens", containsLeakedControlTokens}});
  const Json answer = Answer(pelko_local_engine_outcome(request), entry, request);
  const auto result = answer.find("result");
  // The result is copied out, because the answer it sits in ends with this function.
  return result == answer.end() ? Json() : *result;
}

Json LocalModelKeepChoices() {
  return Answer(pelko_local_model_keep_choices(), QStringLiteral("pelko_local_model_keep_choices"), {});
}

std::int32_t LocalModelKeepNormalize(const std::optional<Json>& stored) {
  const QString entry = QStringLiteral("pelko_local_model_keep_normalize");
  // The stored value is itself the whole request, not a field of an object. When nothing is
  // stored, the request is the JSON word null, which is still valid JSON, whereas an empty text
  // would not be.
  const std::string request = stored ? Written(*stored) : "null";
  // The reply is read as a bare number, so it is parsed here instead of going through the object
  // fields. The last argument makes malformed text a discarded value instead of an exception from
  // the parser; a reply that can't be read as a 32-bit integer then ends in the refusal below.
  const Json minutes = Json::parse(Take(pelko_local_model_keep_normalize(request), entry, request), nullptr, false);
  const auto read = detail::Read<std::int32_t>(minutes);
  if (!read) throw CoreRefusedException(entry, QString::fromStdString(request));
  return *read;
}

Json TermJudgeModelManifest() {
  return Answer(pelko_term_judge_model_manifest(), QStringLiteral("pelko_term_judge_model_manifest"), {});
}

}  // namespace CoreBridge
