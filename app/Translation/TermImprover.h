#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <functional>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"

class LanguageModel;

// Puts the user's terms into dictated text. The core plans the fixes: sure ones are applied at
// once, doubtful ones are put one by one to the local language model acting as a judge, within the
// core's time limit; what the judge does not confirm, or does not reach in time, stays as spoken.
// Runs on the caller's thread; made afresh for each text.
class TermImprover {
 public:
  using Note = std::function<void(const QString&)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  TermImprover(LanguageModel& judge, Note log, Clock now = [] { return std::chrono::steady_clock::now(); })
      : judge_(judge), log_(std::move(log)), now_(std::move(now)) {}

  // Whether the core's plan for the text holds a doubtful fix. A null term list throws
  // std::invalid_argument ("terms"); a planning failure gives false.
  static bool HasQuestions(const QString& text, const CoreBridge::Json& terms);
  // The text with the sure fixes and the confirmed doubtful ones; a null term list throws
  // std::invalid_argument ("terms"), every other failure keeps the text as far as it got.
  QString Improved(const QString& text, const CoreBridge::Json& terms);
  bool Agrees(const CoreBridge::TermFix& question, const QString& text);
  QString Apply(const QList<CoreBridge::TermFix>& fixes, const QString& text);
  // The judging time limit; 0 when the core's limits cannot be read.
  std::int32_t JudgeTimeoutSeconds();

 private:
  LanguageModel& judge_;
  Note log_;
  Clock now_;
};
