// The delivery of a polished text: a voice prompt's review, or the insertion into the field that
// had the focus with the core's word on what the HUD says; and the usage failures of runs that end
// without a result.
#include <QCoro/QCoroTask>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/UsageMetrics.h"
#include "Speech/FailureTypeName.h"
#include "Windows/WindowsTextInserter.h"
#include "Foundation/Unawaited.h"

namespace {

// Reduces the inserter's detailed outcome to the key that InsertWithFeedback hands to the core. An
// unconfirmed send and a missing text field both count as clipboardOnly, and a blind insertion
// counts as pasted. The switch has no default, so a kind not listed here falls through to
// "failed", the same key the exception path sets.
QString OutcomeKey(const TextInsertion& outcome) {
  switch (outcome.Kind()) {
    case TextInsertion::Kinds::BlockedBySecureInput: return QStringLiteral("blockedBySecureInput");
    case TextInsertion::Kinds::NotATextField:
    case TextInsertion::Kinds::ClipboardOnly:
    case TextInsertion::Kinds::SentWithoutConfirmation: return QStringLiteral("clipboardOnly");
    case TextInsertion::Kinds::Inserted:
    case TextInsertion::Kinds::InsertedBlind: return QStringLiteral("pasted");
  }
  return QStringLiteral("failed");
}

// A text that did not go in is told by its cause where the user can act on it (another program's
// clipboard, keys still held), and a text sent to a field that did not take it as kept for the
// paste-last action, not as a missing text field.
QString ToldKey(const TextInsertion& outcome, const QString& key) {
  switch (outcome.Kind()) {
    case TextInsertion::Kinds::ClipboardOnly:
      if (outcome.Reason() == WindowsTextInserter::ClipboardBusy) return QStringLiteral("hud.insertClipboardBusy");
      if (outcome.Reason() == WindowsTextInserter::ModifiersHeld) return QStringLiteral("hud.insertKeysHeld");
      // Any other reason, such as the window that did not come back to the front in
      // InsertWithFeedback, keeps the key the core chose.
      return key;
    case TextInsertion::Kinds::SentWithoutConfirmation: return QStringLiteral("hud.insertClipboardOnly");
    default: return key;
  }
}

}  // namespace

// Tells a real prompt review from an empty function and from the NoReview placeholder. The
// placeholder is recognised by its address, which works only while it is stored as a plain
// function pointer: for a lambda target() returns null, so NoReview wrapped in a lambda would
// count as a real review.
bool DictationSession::UsesPromptReview(
    const std::function<void(const QString&, const std::optional<PromptUsage>&)>& review) {
  if (!review) return false;
  const auto target = review.target<void (*)(const QString&, const std::optional<PromptUsage>&)>();
  return target == nullptr || *target != &DictationSession::NoReview;
}

// Runs whose text goes to the transcript are not reported, and a secretary run is reported only
// when it feeds a prompt review. ReportUsageFailure(kind, text) applies the same two tests to the
// session's live fields instead of a tail.
bool DictationSession::ReportsUsageOf(const TailOwnership& tail) const {
  return !tail.TranscriptOnlyFinished && (tail.Mode != PressMode::Secretary || UsesPromptReview(tail.Review));
}

void DictationSession::Deliver(const Attempt<Polished>& polish, const QString& raw, const TailOwnership& tail,
                               bool timedOut) {
  // A newer run may have started while this text was being polished. The older text is still
  // delivered, but state, Failure and lastTimedOut_ then belong to the newer run and must stay
  // untouched.
  const bool current = tail.Generation == generation_;
  if (polish.Failure) {
    const QString message = AppLog::Loggable(polish.Failure);
    if (current) {
      Fail(message.isEmpty() ? QStringLiteral("перевод или стилизация не удались") : message, QStringLiteral("loadFailed"));
    } else {
      AppLog::Note(QStringLiteral("хвост прошлой записи не долечился переводом/тоном, но её уже сменила следующая: ") + message);
    }
    return;
  }
  const Polished& polished = polish.Value;
  // Milliseconds to seconds, so 2500 ms since the stop becomes 2.5. A tail without a clock gives
  // 0.
  const double finishing = tail.Finishing ? static_cast<double>(tail.Finishing->elapsed()) / 1000.0 : 0;
  if (current) {
    lastTimedOut_ = timedOut;
    // A failed translation does not end the delivery: the reason is shown through Failure while
    // the text goes on below.
    if (!polished.TranslationFailure.isEmpty()) Failure = polished.TranslationFailure;
  }
  // The test is on the polished text, so a raw text that the polish reduced to blanks also ends
  // here as no_speech, with nothing inserted or remembered.
  if (polished.Text.trimmed().isEmpty()) {
    if (ReportsUsageOf(tail)) ReportUsageFailure(QStringLiteral("no_speech"), tail.Options, QStringLiteral(""));
    if (current) Move(State::Idle);
    return;
  }
  // Any review that is set, NoReview included, takes the text instead of the field. The text is
  // kept for paste-last first, and the session is already Idle when the callback runs, so the
  // callback may find a session that is free again.
  if (tail.Review) {
    lastInserted_ = polished.Text;
    if (with_.Remember) with_.Remember(polished.Text);
    if (current) Move(State::Idle);
    std::optional<PromptUsage> prompt;
    if (UsesPromptReview(tail.Review) && tail.Options && tail.Finishing) {
      // A copy, so that the changed action reaches only the prompt's usage and not the options
      // held by the tail.
      UsageOptions options = *tail.Options;
      options.Action = QStringLiteral("promptDictation");
      prompt = PromptUsage{tail.Usage, options, raw, *tail.Finishing, timedOut};
    }
    tail.Review(polished.Text, prompt);
    return;
  }
  const InsertionDetails details{tail.Usage,          tail.Options, raw,     tail.Translating, polished.Translated,
                                 finishing,           timedOut,     tail.Usage->FinishedStages()};
  const std::int32_t generation = tail.Generation;
  Unawaited::Run(InsertWithFeedback(
      polished.Text,
      [self = QPointer<DictationSession>(this), generation] {
        // The insertion can outlast both the session and its run. The pointer guards against a
        // destroyed session, the generation against pushing a newer recording to Idle.
        if (self && generation == self->generation_) self->Move(State::Idle);
      },
      true, tail, details));
}

// Inserts the text, asks the core what to tell the user, then runs the continuation, the sink and
// the HUD message in that order. The parameters are taken by value because the coroutine goes on
// after its caller has returned. restoreTarget is true for a dictated text from Deliver and false
// for InsertThen and prompt results, which neither bring a window back nor change what is
// remembered.
QCoro::Task<void> DictationSession::InsertWithFeedback(QString text, std::function<void()> then, bool restoreTarget,
                                                       TailOwnership tail, std::optional<InsertionDetails> details) {
  const QPointer<DictationSession> self(this);
  auto ran = std::make_shared<bool>(false);
  // A std::function of its own, not a lambda converted inside the co_await below: GCC 12 would
  // destroy that conversion twice.
  const std::function<void()> once = [ran, then] {
    // exchange returns the old value: the first call sees false and runs the continuation, a
    // second sees true and returns. The inserter receives this function and it is called again
    // after the feedback, so the continuation runs once whether or not the inserter used it.
    if (std::exchange(*ran, true)) return;
    if (then) then();
  };
  const bool timedOut = details ? details->TimedOut : lastTimedOut_;
  CompletionSink sink;
  // The sink is obtained before the first suspension, and only when details were given, so
  // InsertThen has none.
  if (details && CompletionSinkFunction) sink = CompletionSinkFunction(text, *details);
  QString outcomeKey;
  std::optional<TextInsertion> outcome;
  try {
    // Only this road leaves the text on the clipboard; the inserter gives the user's clipboard back
    // and the text stays kept for the paste-last action.
    bool leftInClipboard = false;
    if (restoreTarget && tail.Mode == PressMode::HoldToTalk && tail.InstantTarget) {
      AppLog::Note(QStringLiteral("вставка: возвращаю окно и фокус нажатия — ") + tail.InstantTarget->ToString());
      const bool restored = co_await tail.InstantTarget->Restore();
      // The session may be destroyed during a suspension, so self is checked before any member is
      // read again.
      if (!self) co_return;
      if (!restored) {
        leftInClipboard = with_.Inserter->LeaveInClipboard(text);
        // Setting the outcome here makes the insertion below be skipped, so the text is not typed
        // into whatever window is in front now.
        outcome = TextInsertion::ClipboardOnly(QStringLiteral("окно, где начали, не вернулось на передний план"));
      }
    }
    if (!outcome) outcome = co_await with_.Inserter->InsertAsync(text, nullptr, once);
    if (!self) co_return;
    outcomeKey = OutcomeKey(*outcome);
    AppLog::Note(QStringLiteral("вставка: %1, режим %2, символов %3").arg(outcome->Name(), NameOf(tail.Mode)).arg(text.size()));
    if (tail.Generation == generation_) {
      Q_EMIT InsertedCountChanged(++insertedCount_);
      if (outcome->Kind() == TextInsertion::Kinds::ClipboardOnly) {
        Failure = (leftInClipboard ? QStringLiteral("текст остался в буфере: ") : QStringLiteral("текст не вставлен, он сохранён: ")) +
                  outcome->Reason();
      } else if (outcome->Kind() == TextInsertion::Kinds::NotATextField) {
        Failure = QStringLiteral("под курсором не текстовое поле — текст сохранён");
      } else {
        Failure = QStringLiteral("");
      }
      if (!Failure.isEmpty()) {
        AppLog::Note(QStringLiteral("вставка: %1 (режим %2, своя цель %3)")
                         .arg(Failure, NameOf(tail.Mode), tail.InstantTarget ? QStringLiteral("есть") : QStringLiteral("нет")));
      }
    }
  } catch (const std::exception& error) {
    if (!self) co_return;
    // With the outcome cleared, the HUD shows the core's key unchanged instead of passing it
    // through ToldKey.
    outcome.reset();
    outcomeKey = QStringLiteral("failed");
    if (tail.Generation == generation_) Failure = AppLog::Loggable(error);
    AppLog::Note(QStringLiteral("вставка не удалась: ") + FailureTypeName(error));
  }
  Q_EMIT ExternalInsertCompleted();
  CoreBridge::InsertionFeedback feedback;
  try {
    // If this call throws, feedback stays default-constructed and the steps below still run, so
    // the continuation and the sink are not lost.
    feedback = CoreBridge::DictationInsertion(outcomeKey, PasteLast && PasteLast());
  } catch (const std::exception& error) {
    AppLog::NoteFailure(QStringLiteral("вставка: ответ ядра"), error);
  }
  // Read again here because a new run may have started during the insertion.
  const bool current = tail.Generation == generation_;
  if (restoreTarget && current && feedback.RemembersText && !text.trimmed().isEmpty()) lastInserted_ = text;
  // Unlike lastInserted_, this does not depend on the generation: the text of an overtaken run is
  // remembered too, provided there is no sink.
  if (restoreTarget && !sink && feedback.Outcome && with_.Remember) with_.Remember(text);
  once();
  if (sink) sink(feedback);
  if (current) {
    if (feedback.HudMessageKey) {
      Q_EMIT HudMessage(outcome ? ToldKey(*outcome, *feedback.HudMessageKey) : *feedback.HudMessageKey);
    } else if (timedOut) {
      Q_EMIT HudMessage(QStringLiteral("hud.tailTimedOut"));
    }
  }
}

void DictationSession::InsertThen(const QString& text, std::function<void()> then) {
  // Nothing to insert: the continuation runs at once, before this method returns, not later from
  // the coroutine.
  if (text.isEmpty()) {
    if (then) then();
    return;
  }
  Unawaited::Run(InsertWithFeedback(text, std::move(then), false, CurrentContext(), std::nullopt));
}

// Snapshots the session's fields so that a coroutine keeps its own run's values after the next run
// changes them. Options, the finishing clock and SecretaryAborted are left unset;
// CaptureTailOwnership adds them at a stop.
TailOwnership DictationSession::CurrentContext() const {
  TailOwnership tail;
  tail.Generation = generation_;
  tail.Mode = pressMode_;
  tail.Translating = Translating;
  tail.TranscriptOnlyFinished = TranscriptOnlyFinished;
  tail.SecretaryFinish = SecretaryFinish;
  tail.InstantTarget = InstantTarget;
  tail.Review = Review;
  tail.Cancellation = tailCancellation_;
  tail.Flag = stopFlag_;
  tail.Usage = usage_;
  return tail;
}

// Inserts a prompt's result with the usage captured in Deliver. The clock was copied while
// running, so the finishing time also includes the time spent in the review.
void DictationSession::InsertPromptResult(const QString& text, const PromptUsage& usage) {
  const InsertionDetails details{usage.Session,
                                 usage.Options,
                                 usage.Recognized,
                                 false,
                                 false,
                                 static_cast<double>(usage.Finishing.elapsed()) / 1000.0,
                                 usage.TimedOut,
                                 usage.Session ? usage.Session->FinishedStages() : StageDurations{}};
  Unawaited::Run(InsertWithFeedback(text, nullptr, false, CurrentContext(), details));
}

void DictationSession::ReportPromptDropped(const PromptUsage& usage) {
  ReportUsageFailure(QStringLiteral("cancelled"), usage.Options, usage.Recognized);
}

void DictationSession::ReportUsageFailure(const QString& kind, const QString& text) {
  if (TranscriptOnlyFinished) return;
  if (pressMode_ == PressMode::Secretary && !UsesPromptReview(Review)) return;
  ReportUsageFailure(kind, UsageOptionsFunction ? UsageOptionsFunction() : std::nullopt, text);
}

// Without options nothing is emitted. A failure to determine the language is only logged, and the
// event still goes out with "unknown".
void DictationSession::ReportUsageFailure(const QString& kind, const std::optional<UsageOptions>& options,
                                          const QString& text) {
  if (!options) return;
  QString language = QStringLiteral("unknown");
  try {
    language = UsageMetrics::SpeechLanguage(text, options->SpeechLanguages);
  } catch (const std::exception& error) {
    AppLog::NoteFailure(QStringLiteral("счётчики: язык речи"), error);
  }
  Q_EMIT UsageFailed(kind, language, options->Preset);
}
