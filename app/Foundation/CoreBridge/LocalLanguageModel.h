#pragma once

#include <optional>

#include "Foundation/CoreBridge.h"

// Local language-model wrappers: which model runs, its sampling values and chat prompt, whether a
// restyling job may run and how its outcome reads, how long the model stays loaded.
namespace CoreBridge {

struct SamplingSettings {
  std::int32_t TopK = 0;
  float Temperature = 0;
  std::uint32_t Seed = 0;
  float RepeatPenalty = 0;
  std::int32_t PenaltyLastTokens = 0;
  bool operator==(const SamplingSettings&) const = default;
};

struct ModelSelection {
  QString Active;        // null when none
  QString AutoAssigned;  // null when none
  bool operator==(const ModelSelection&) const = default;
};

char* pelko_intelligence_model_selection(const std::string& request);
char* pelko_llm_sampling(const std::string& request);
char* pelko_model_adapter_prompt(const std::string& request);
char* pelko_local_engine_admission(const std::string& request);
char* pelko_local_engine_outcome(const std::string& request);
char* pelko_local_model_keep_choices();
char* pelko_local_model_keep_normalize(const std::string& request);
char* pelko_term_judge_model_manifest();

ModelSelection IntelligenceModelSelection(const QString& chosen, const QStringList& installed, const QStringList& catalogOrder);
SamplingSettings LlmSampling(const QString& attempt, const QString& answer);
QString ModelAdapterPrompt(const QString& adapter, const QString& system, const QString& user, bool thinking);
// The refusal reason, or null when the job may run.
QString LocalEngineAdmission(bool modelResolved, std::int32_t inputLength);
// The engine outcome record, or JSON null when the answer has none.
Json LocalEngineOutcome(const QString& outcome, const QString& generatedText, std::optional<bool> entitiesPreserved,
                        bool containsLeakedControlTokens, const QString& originalText);
Json LocalModelKeepChoices();
// The stored keep time (none when nothing is stored), normalised, in minutes.
std::int32_t LocalModelKeepNormalize(const std::optional<Json>& stored);
Json TermJudgeModelManifest();

}  // namespace CoreBridge
