#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/LanguageModel.h"

// One line of a meeting as the summary reads it. `Channel` is "me" or "participants"; a speaker
// of 0 means none.
struct MeetingTranscriptLine {
  QString Id;
  QString Channel;
  QString Text;
  double EndOffset = 0;
  std::int32_t Speaker = 0;
};

// One summary of a meeting's transcript with the local language model: facts are extracted window
// by window, then classified, brought into the output language, given owners, merged, ranked and
// enriched. The core builds every prompt and reads every answer; this run orders the passes, sets
// the output limits, skips what the model could not answer and reports its progress. Made for one
// run on one background task; the caller reads the outcome members afterwards.
class MeetingSummary {
 public:
  using Log = std::function<void(const QString&)>;
  // (stage, done, total): the stages "extracting", "classifying", "ranking", "enriching",
  // "rendering". Called on the run's task; the progress window's `Working` takes the same three.
  using Progress = std::function<void(const QString& stage, std::int32_t done, std::int32_t total)>;

  MeetingSummary(std::shared_ptr<LanguageModel> model, Log log, IntelligenceModelStore store);

  // The current facts as JSON array text, or "" with `Refusal` saying why there is no summary.
  QString Summarize(const QList<MeetingTranscriptLine>& lines, const QString& sourceLanguage,
                    const QString& outputLanguage, const QString& detail, const Progress& progress,
                    const QString& preset, const std::optional<QMap<std::int32_t, QString>>& speakerNames,
                    const QString& attempt);

  // The core's reason a raw answer is unusable ("" when usable); any error is "modelFailure".
  static QString Shape(const QString& answer);
  // One line for the log: line breaks as spaces, trimmed, at most 120 characters and "…".
  static QString Head(const QString& text);
  // An answer for the log: its length and the core's reason it is unusable, never its words.
  static QString Described(const QString& answer);
  std::int32_t MinorImportanceOrDefault();

  QString Refusal;
  QString FailureReason;  // "refusedContent" when a window's answer was refused content
  std::int32_t Skipped = 0;
  // The prose step's outcome: the composed prose {"shape", "units"} when an answer could be read;
  // the fall-back flag when prose was wanted and none could; whether the kept prose passed its check.
  std::optional<nlohmann::json> ComposedProse;
  bool ProseFallback = false;
  bool ProseVerified = false;

  // The prose step over the current facts, when the preset wants prose; at most two model calls.
  void Compose(const QString& currentFactsText, const QString& preset, const QString& language, const QString& detail,
               std::int32_t contextTokens, const Progress& progress);

 private:
  std::optional<QString> Ask(const CoreBridge::PromptPair& prompt, std::int32_t limit, const QString& attempt);
  // A pass's question on the "first" sampling; an unanswered one is logged after `unanswered`.
  std::optional<QString> AskPass(const CoreBridge::PromptPair& prompt, std::int32_t limit, const QString& unanswered);
  nlohmann::json FactsWithLines(const nlohmann::json& facts, bool withKinds) const;
  void Report(const QString& stage, std::int32_t done, std::int32_t total) const;
  // Runs one pass; an error ends that pass only and is logged after `failed`.
  void Guarded(const QString& failed, const std::function<void()>& pass) const;
  // One window's facts appended to `facts`; false, with `Refusal` set, when its prompt could not be built.
  bool Extract(const CoreBridge::SummaryWindow& window, const QString& preset, const QString& outputLanguage,
               const QString& detail, const std::optional<QMap<std::int32_t, QString>>& speakerNames,
               std::int32_t limit, nlohmann::json& facts);
  void Classify(nlohmann::json& facts);
  void RepairLanguage(nlohmann::json& facts, const QString& outputLanguage);
  nlohmann::json WithOwners(const nlohmann::json& facts) const;
  void Rank(nlohmann::json& facts);
  void Enrich(nlohmann::json& facts, const QString& outputLanguage);
  static std::int32_t ExtractionLimit(const QString& detail, const QString& outputLanguage);

  std::shared_ptr<LanguageModel> model_;
  Log log_;
  IntelligenceModelStore store_;
  QString attempt_ = QStringLiteral("first");
  QList<MeetingTranscriptLine> lines_;
  Progress progress_;
  std::int32_t contextTokens_ = 0;
  std::int32_t minorImportance_ = -1;
  // One summary's passes: a generation of its own that failed does not pause the passes after it.
  LanguageModel::Series series_;
};
