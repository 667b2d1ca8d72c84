/*
 * Forwards the shell's model requests to the wired dictation steps and the shared language model.
 * Most calls run on the caller's thread and return their result directly. The tool summary instead
 * runs on a pool task and leaves its outcome in a lock-guarded block, which the last two getters
 * read.
 */
#include "Shell/ProgramModelTasks.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QUuid>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Meetings/MeetingSummary.h"
#include "Shell/Dictation/DictationRestyle.h"
#include "Shell/Dictation/DictationTranslation.h"
#include "Translation/HoverRefiner.h"
#include "Translation/LanguageModel.h"

std::pair<QString, QString> ProgramModelTasks::TranslateChosen(const QString& text) {
  return with_.Translation->TranslateChosen(text);
}

void ProgramModelTasks::ForgetTranslationNotice() { with_.Translation->ForgetNotice(); }

ShellModelTasks::Refined ProgramModelTasks::Refine(const QString& source, const QString& translation,
                                                   const std::function<void(const QString&)>& note) {
  // A refiner is built for each call, so the stored target language is read afresh each time.
  const HoverRefiner::Outcome outcome =
      HoverRefiner(*with_.Model, note).Refine(source, translation, with_.Choices.StoredTarget());
  return {outcome.Text, outcome.Fallback};
}

QString ProgramModelTasks::RestyleAs(const QString& text, const QString& style) {
  return with_.Restyle->RestyleAs(text, style);
}

QString ProgramModelTasks::StyleFailure() const { return with_.Restyle->LastFailure(); }

std::pair<std::int32_t, double> ProgramModelTasks::LastCost() const { return with_.Model->LastCost(); }

QFuture<QString> ProgramModelTasks::SummarizeForTools(const QString& text, const QString& from, const QString& to) {
  auto summarizer = std::make_shared<MeetingSummary>(with_.Model, [](const QString& line) { AppLog::Note(line); },
                                                     IntelligenceModelStore(AppFolders::get_IntelligenceModels()));
  const QList<MeetingTranscriptLine> lines = {
      {QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("participants"), text, 60, 0}};
  // Captures the summarizer and result block by shared pointer and not `this`, so the task can
  // finish after this object is gone.
  return QtConcurrent::run([summarizer, lines, from, to, summary = summary_] {
    QString facts;
    try {
      facts = summarizer->Summarize(lines, from, to, QStringLiteral("normal"), {}, QStringLiteral("standard"),
                                    std::nullopt, QStringLiteral("first"));
    } catch (const std::exception& failure) {
      // A standard exception becomes the refusal text and facts stay empty, so the future still
      // delivers a result.
      summarizer->Refusal = AppLog::Loggable(failure);
    }
    // Facts and failure change under one lock; when runs overlap, the last to finish overwrites
    // both.
    const std::lock_guard guard(summary->Lock);
    summary->Facts = facts;
    summary->Failure = summarizer->Refusal;
    return facts;
  });
}

QString ProgramModelTasks::SummaryFacts() const {
  // The returned copy is made before the guard releases the lock.
  const std::lock_guard guard(summary_->Lock);
  return summary_->Facts;
}

QString ProgramModelTasks::SummaryFailure() const {
  const std::lock_guard guard(summary_->Lock);
  return summary_->Failure;
}
