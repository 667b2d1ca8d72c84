/*
 * Cuts the growing text of a listening session into phrases, hands each to the core's model and
 * adds translations as they arrive. Pump and AcceptFinal take off what consumed_ covers,
 * ShowPhrase passes the rest through the checkpoint and the transcript, and Translate queues it
 * under the phrase's number. One translation at a time goes to a pool thread; post_ brings its
 * outcome to TranslationDone, which starts the next. After Stop, Pump and AcceptFinal do nothing
 * and late translations are dropped.
 */
#include "Subtitles/SubtitlesRun.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include <cmath>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Speech/TranscriptTimeline.h"

namespace {

using Json = CoreBridge::Json;

// The label also steers ShowPhrase, which takes a text under any other label as settled.
const QString kLive = QStringLiteral("живое");
const QString kConfirmed = QStringLiteral("подтверждённое");
const QString kFinal = QStringLiteral("финал");

Json Action(const char* kind) { return Json{{"kind", kind}}; }

// Timing marks count whole milliseconds.
QString Ms(double milliseconds) { return QString::number(std::llround(milliseconds)); }

}  // namespace

SubtitlesRun::SubtitlesRun(ShowModel show, Feed feed, const QString& target, bool autoCleanup, TranslateFunction translate,
                           Post post, Language language)
    : show_(std::move(show)),
      feed_(std::move(feed)),
      transcript_(autoCleanup, target, QStringLiteral("both")),
      target_(target),
      translate_(std::move(translate)),
      post_(std::move(post)),
      language_(std::move(language)) {
  Apply(Action("starting"));
}

// With "Hello" consumed, "Hello world" gives "world"; a text shorter than the consumed one gives
// nothing.
QString SubtitlesRun::Remainder(const QString& text, const QString& consumed) {
  if (text.size() < consumed.size()) return QString();
  return text.mid(consumed.size()).trimmed();
}

void SubtitlesRun::Pump() {
  if (stopped_) return;
  const QString confirmed = feed_.Confirmed();
  const QString live = feed_.Live();
  // New confirmed text closes the phrase. The remainder is cut before consumed_ moves on, or it
  // would come out empty, and lastShown_ is cleared so that a next phrase with the same words is
  // not taken for a repeat.
  if (confirmed != consumed_ && !confirmed.isEmpty()) {
    ShowPhrase(Remainder(confirmed, consumed_), kConfirmed);
    FinishPhrase();
    consumed_ = confirmed;
    lastShown_.clear();
  }
  ShowPhrase(Remainder(live, consumed_), kLive);
}

// The next text counts from its first character again, so consumed_ is cleared. final_ is set
// before the signal: the signal ends the waits under way, the flag those that start later.
void SubtitlesRun::AcceptFinal(const QString& text) {
  if (stopped_) return;
  ShowPhrase(Remainder(text, consumed_), kFinal);
  FinishPhrase();
  consumed_.clear();
  lastShown_.clear();
  final_ = true;
  Q_EMIT FinalAccepted();
}

void SubtitlesRun::ShowPhrase(const QString& text, const QString& label) {
  const bool live = label == kLive;
  if (text.isEmpty()) {
    if (checkpoint_.Prepare(QString(), false, &transcript_)) {
      waiting_.erase(phrase_);
      lastShown_.clear();
      show_(transcript_.Model());
    }
    if (!live) checkpoint_.Prepare(QString(), true, &transcript_);
    return;
  }
  // Comes before the repeat check: a phrase shown live and then confirmed with the same words is
  // not sent to the core twice, but the checkpoint is still told that it is settled.
  checkpoint_.Prepare(text, !live, &transcript_);
  if (text == lastShown_) return;
  lastShown_ = text;
  const double taken = TranscriptTimeline::Now();
  const QString language = language_ ? language_(text) : QString();
  const double languaged = TranscriptTimeline::Now();
  const std::optional<std::int64_t> version =
      Apply(Json{{"kind", "updateOriginal"}, {"text", text.toStdString()}, {"language", language.toStdString()}});
  MarkTiming(label, text.size(), taken, languaged, TranscriptTimeline::Now());
  Translate(text, language, version);
}

void SubtitlesRun::MarkTiming(const QString& label, qsizetype length, double taken, double languaged, double applied) {
  if (!TranscriptTimeline::HasSink() || !feed_.LastParse) return;
  const auto [parseEnded, heard] = feed_.LastParse();
  if (parseEnded <= 0) return;
  const QString phrase = label + QStringLiteral(", ") + QString::number(length) + QStringLiteral(" знаков");
  TranscriptTimeline::Mark(taken, QStringLiteral("лента взяла"),
                           phrase + QStringLiteral(", через ") + Ms(taken - parseEnded) +
                               QStringLiteral(" мс после конца разбора"));
  TranscriptTimeline::Mark(QStringLiteral("лента обновила"), QStringLiteral("язык ") + Ms(languaged - taken) +
                                                                 QStringLiteral(" мс, модель ядра + окно ") +
                                                                 Ms(applied - languaged) + QStringLiteral(" мс"));
  if (!AtNextFrame) return;
  // Holds values, not the run, which may be gone when the frame is drawn.
  AtNextFrame([phrase, applied, parseEnded, heard] {
    const double drawn = TranscriptTimeline::Now();
    TranscriptTimeline::Mark(QStringLiteral("кадр нарисован"),
                             phrase + QStringLiteral(": ") + Ms(drawn - applied) + QStringLiteral(" мс после обновления, ") +
                                 Ms(drawn - parseEnded) + QStringLiteral(" мс после конца разбора, от звука до экрана ") +
                                 Ms(drawn - heard) + QStringLiteral(" мс"));
  });
}

void SubtitlesRun::FinishPhrase() {
  Apply(Action("finishPhrase"));
  ++phrase_;
}

void SubtitlesRun::Translate(const QString& text, const QString& language, std::optional<std::int64_t> version) {
  if (!translate_ || target_.isEmpty() || !version || !TranslationShown()) return;
  waiting_[phrase_] = Ticket{text, target_, language, *version};
  while (waiting_.size() > transcript_.TailLength()) waiting_.erase(waiting_.begin());
  idle_ = false;
  StartTranslation();
}

void SubtitlesRun::StartTranslation() {
  if (busy_ || stopped_ || waiting_.empty()) return;
  busy_ = true;
  const Ticket ticket = waiting_.begin()->second;
  waiting_.erase(waiting_.begin());

  // The pool thread works on copies, and the run is reached through this guarded pointer in
  // deliver, so a run deleted meanwhile is left alone. The tick counter is shared for the same
  // reason.
  QPointer<SubtitlesRun> self(this);
  const std::function<void(Outcome)> deliver = [self, ticket](Outcome outcome) {
    if (self) self->TranslationDone(ticket, outcome);
  };
  QThreadPool::globalInstance()->start([translate = translate_, post = post_, ticks = translateTicks_, ticket, deliver] {
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    // An exception must not leave the pool thread, as it would end the program. The error text is
    // kept non-empty, because TranslationDone would not count an empty one as a failure.
    try {
      outcome.Translation = translate(ticket.Text, ticket.Target, outcome.Error);
    } catch (const std::exception& failure) {
      outcome.Error = AppLog::Loggable(failure);
      if (outcome.Error.isEmpty()) outcome.Error = QStringLiteral("?");
    } catch (...) {
      outcome.Error = QStringLiteral("?");
    }
    ticks->fetch_add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::steady_clock::now() - started)
                         .count());
    post([deliver, outcome] { deliver(outcome); });
  });
}

void SubtitlesRun::TranslationDone(const Ticket& ticket, const Outcome& outcome) {
  busy_ = false;
  // An empty translation, a discarded version and a stopped run are dropped silently. An error in
  // a run still going is also kept in failure_, until a translation succeeds or the target
  // changes.
  const bool dropped = stopped_ || !outcome.Error.isEmpty() || outcome.Translation.isEmpty() ||
                       checkpoint_.IsDiscarded(ticket.Version);
  if (dropped && !stopped_ && !outcome.Error.isEmpty()) {
    failure_ = {true, ticket.Language, ticket.Target, outcome.Error};
    AppLog::Note(QStringLiteral("субтитры: перевод ") + ticket.Language + QStringLiteral("→") + ticket.Target +
                 QStringLiteral(" не вышел — ") + outcome.Error);
  }
  if (!dropped) {
    failure_ = {};
    Apply(Json{{"kind", "showTranslation"},
               {"text", outcome.Translation.toStdString()},
               {"language", ticket.Target.toStdString()},
               {"version", ticket.Version}});
  }
  if (!stopped_ && !waiting_.empty()) {
    StartTranslation();
  } else {
    CompleteIdle();
  }
}

// idle_ turns first and guards the signal, so BecameIdle comes once per spell of work.
void SubtitlesRun::CompleteIdle() {
  if (idle_) return;
  idle_ = true;
  Q_EMIT BecameIdle();
}

QCoro::Task<> SubtitlesRun::WaitForTranslationAsync(std::chrono::milliseconds timeout) {
  // A signal already sent would not come again, and the wait would last the whole timeout.
  if (idle_) co_return;
  co_await qCoro(this, &SubtitlesRun::BecameIdle, timeout);
}

QCoro::Task<> SubtitlesRun::WaitForFinalAsync(std::chrono::milliseconds timeout) {
  if (final_) co_return;
  co_await qCoro(this, &SubtitlesRun::FinalAccepted, timeout);
}

void SubtitlesRun::ReleaseWaiters() {
  if (!final_) {
    final_ = true;
    Q_EMIT FinalAccepted();
  }
  CompleteIdle();
}

double SubtitlesRun::TranslateMs() const {
  using Ticks = std::chrono::steady_clock::duration;
  return std::chrono::duration<double, std::milli>(Ticks(translateTicks_->load())).count();
}

// A translation still running completes the idle state itself when it returns.
void SubtitlesRun::Stop() {
  stopped_ = true;
  waiting_.clear();
  if (!busy_) CompleteIdle();
  Apply(Action("stopped"));
}

void SubtitlesRun::SetAutoCleanup(bool value) { Apply(Json{{"kind", "setAutoCleanup"}, {"value", value}}); }

void SubtitlesRun::SetLanguageMode(const QString& value) {
  Apply(Json{{"kind", "setLanguageMode"}, {"value", value.toStdString()}});
}

void SubtitlesRun::SetTarget(const QString& target) {
  target_ = target;
  failure_ = {};
  Apply(Json{{"kind", "setTranslationTarget"}, {"value", target.toStdString()}});
}

void SubtitlesRun::Problem(const QString& key) { Apply(Json{{"kind", "problem"}, {"key", key.toStdString()}}); }

// After a refusal nothing is shown and no version is returned, which keeps Translate from queuing
// the text. Other exceptions pass to the caller.
std::optional<std::int64_t> SubtitlesRun::Apply(const Json& action) {
  try {
    const std::optional<std::int64_t> version = transcript_.Apply(action);
    show_(transcript_.Model());
    return version;
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("субтитры: ") + AppLog::Loggable(refusal));
    return std::nullopt;
  }
}
