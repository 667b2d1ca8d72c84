/*
 * Turns incoming audio into text by parsing the whole window again at each step and letting the
 * core decide which leading words are settled. Text moves one way, from Volatile to Confirmed to
 * Frozen, and freezing goes with cutting audio off the window. Step runs in a fixed order: parse,
 * confirm, update the spans and the secretary text, draft, cut, rebase the draft. Word starts
 * count from the window's start, while positions kept across cuts add WindowStart. The worker
 * changes `v_` freely, and readers get the copy made by PublishView.
 */
#include "Speech/SlidingWindow.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "Foundation/CoreBridge/LiveDictationText.h"
#include "Speech/FailureTypeName.h"
#include "Speech/LiveDraftTail.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SileroSilenceWatcher.h"
#include "Speech/TranscriptTimeline.h"

namespace {

// These two must equal the reasons the core returns; Overgrown and RollIfTooLong compare against
// them.
const QString kNotEnoughConfirmed = QStringLiteral("notEnoughConfirmed");
const QString kNoSilenceBoundary = QStringLiteral("noSilenceBoundary");
constexpr std::int32_t kRefusalsBeforeForcedCut = 3;
constexpr std::size_t kKeptSpeeds = 3;
// Shorter windows are left out of the speed estimate.
constexpr double kShortestTimedWindowSeconds = 2.0;
// How long a last word is taken to last when nothing follows it.
constexpr double kLastWordSeconds = 0.8;
constexpr qsizetype kHeadWords = 5;

QStringList Words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Publishes the window's readable state when a call of the worker ends, also by a failure: what
// the step changed stays changed.
class PublishOnExit {
 public:
  explicit PublishOnExit(std::function<void()> publish) : publish_(std::move(publish)) {}
  ~PublishOnExit() { publish_(); }

 private:
  std::function<void()> publish_;
};

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }
QString Whole(double value) { return QString::number(value, 'f', 0); }

// Texts handed to the core are never null: an empty text is a value there.
QString Valued(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace

QString SlidingWindow::Join(const QString& a, const QString& b) { return LiveDraftSnapshot::Join(a, b); }

QString SlidingWindow::View::Text() const { return Join(Join(Frozen, Confirmed), Volatile); }
QString SlidingWindow::View::ConfirmedText() const { return Join(Frozen, Confirmed); }

SlidingWindow::SlidingWindow(Parse parse, Options options) : parse_(std::move(parse)), options_(std::move(options)) {
  if (!parse_) throw std::invalid_argument("parse");
  // One parse more than the number of rounds the core asks for.
  keptParses_ = CoreBridge::SlidingWindowStableRounds() + 1;
  if (!options_.Publish) options_.Publish = LiveDraftSnapshot::From;
}

SlidingWindow::View SlidingWindow::Published() const {
  const std::lock_guard guard(publishedLock_);
  return published_;
}

void SlidingWindow::PublishView() {
  v_.SecondsBuffered = static_cast<double>(samples_.size()) / options_.SampleRate;
  // The slowest of the last three timed parses, so one quick parse doesn't hide a slow engine:
  // 0.1, 0.3 and 0.2 give 0.3. Empty until a window of at least two seconds was timed.
  v_.RecentParseSecondsPerAudioSecond =
      speeds_.empty() ? std::nullopt : std::optional(*std::max_element(speeds_.begin(), speeds_.end()));
  // The lock covers just the copy; `v_` itself is not locked, so the methods that change it must
  // stay on one worker.
  const std::lock_guard guard(publishedLock_);
  published_ = v_;
}

// The override is asked at each use, so the step length can change during a run.
std::int32_t SlidingWindow::CurrentStepSamples() const {
  return options_.StepOverride ? options_.StepOverride() : options_.StepSamples;
}

double SlidingWindow::MillisecondsUntilStep() const {
  // A step of 16000 samples with 4000 pending at 16000 Hz leaves 750 ms; an overdue step gives 0.
  return static_cast<double>(std::max<std::int64_t>(0, CurrentStepSamples() - pending_)) * 1000.0 /
         options_.SampleRate;
}

double SlidingWindow::Now() const { return options_.Clock ? options_.Clock() : TranscriptTimeline::Now(); }

void SlidingWindow::MarkTimeline(const QString& label, const QString& text) const {
  if (options_.Mark) {
    options_.Mark(label, text);
  } else {
    TranscriptTimeline::Mark(label, text);
  }
}

bool SlidingWindow::Records() const { return static_cast<bool>(options_.Mark) || TranscriptTimeline::HasSink(); }

std::int64_t SlidingWindow::LimitSamples() const {
  return static_cast<std::int64_t>(options_.WindowLimitSeconds * options_.SampleRate);
}

std::int64_t SlidingWindow::EmergencySamples() const {
  return static_cast<std::int64_t>(options_.EmergencySeconds * options_.SampleRate);
}

// The watcher is fed before the listener is called, because the listener is told whether speech is
// heard with these samples counted in.
void SlidingWindow::Receive(const float* samples, std::int32_t count) {
  samples_.insert(samples_.end(), samples, samples + count);
  pending_ += count;
  if (options_.SilenceWatcher) options_.SilenceWatcher->Accept(samples, count);
  if (options_.SampleListener) {
    options_.SampleListener(samples, count, options_.SilenceWatcher && options_.SilenceWatcher->Speaking());
  }
}

bool SlidingWindow::Accept(const float* samples, std::int32_t count) {
  if (samples == nullptr) throw std::invalid_argument("samples");
  if (count <= 0) return false;
  const PublishOnExit publish([this] { PublishView(); });
  Receive(samples, count);
  bool changed = false;
  if (pending_ >= CurrentStepSamples()) {
    // Cleared rather than reduced by one step: a chunk several steps long causes a single parse,
    // since that parse covers the whole window anyway.
    pending_ = 0;
    if (SkipsOvergrownStep()) {
      // The core already refused to cut and nothing it could cut at has come since: parsing again
      // would only grow the cost. The text stands still until a pause lets the core cut.
      v_.SkippedWhileOvergrown = true;
      MarkTimeline(QStringLiteral("разбор пропущен"),
                   QStringLiteral("окно переросло (%1 с, решение %2) — текст замер до паузы")
                       .arg(OneDecimal(static_cast<double>(samples_.size()) / options_.SampleRate),
                            v_.Reason.value_or(QString())));
      // A skipped step counts as one more refusal. Without this the count would stand still while
      // parsing is paused, and a forced cut would never come due.
      ForcedCutCheck();
    } else {
      changed = Step();
    }
  }
  return changed;
}

// The samples still count as pending, so the next Accept may start a step at once. An empty array
// just publishes the state.
void SlidingWindow::AcceptWithoutParsing(const std::vector<float>& samples) {
  if (!samples.empty()) Receive(samples.data(), static_cast<std::int32_t>(samples.size()));
  PublishView();
}

// Length alone isn't enough: the core's last answer must also have been one of the two refusals.
// After a cut or a reset reason the window gets a normal step.
bool SlidingWindow::Overgrown() const {
  return static_cast<std::int64_t>(samples_.size()) > LimitSamples() &&
         (v_.Reason == kNotEnoughConfirmed || v_.Reason == kNoSilenceBoundary);
}

bool SlidingWindow::SkipsOvergrownStep() const {
  // With no PauseWhenOvergrown callback, skipping is allowed.
  if (!Overgrown() || (options_.PauseWhenOvergrown && !options_.PauseWhenOvergrown())) return false;
  // A pause heard since the refusal is what the core may cut at now; and a forced cut freezes
  // what the last parse heard, so the words spoken since must be parsed first.
  return !PauseSinceRefusal() && !ForcedCutDue();
}

bool SlidingWindow::PauseSinceRefusal() const {
  if (!options_.SilenceWatcher) return false;
  const auto boundaries = options_.SilenceWatcher->Boundaries();
  // Both sides are positions on the run's count: after a refusal at 320000, a pause at 330000
  // counts and one at 310000 doesn't.
  return std::any_of(boundaries.begin(), boundaries.end(), [this](std::int64_t at) { return at > refusedAt_; });
}

bool SlidingWindow::ForcedCutDue() const {
  // The added one stands for the refusal the coming step may bring. With two refusals behind it
  // and the window past its emergency length, the step is parsed so that a third can cut with
  // fresh words.
  return refusedInARow_ + 1 >= kRefusalsBeforeForcedCut && static_cast<std::int64_t>(samples_.size()) > EmergencySamples();
}

QList<QStringList> SlidingWindow::HeadWords() const {
  QList<QStringList> heads;
  // Skips the confirmed words and takes up to five of those that follow, where a disagreement
  // between parses holds up confirmation.
  for (const QString& parse : parses_) heads.append(Words(parse).mid(v_.ConfirmedWords, kHeadWords));
  return heads;
}

QString SlidingWindow::Heads() const {
  QStringList heads;
  for (const QStringList& words : HeadWords()) {
    heads.append(QStringLiteral("«") + words.join(QLatin1Char(' ')) + QStringLiteral("»"));
  }
  return heads.join(QStringLiteral(" | "));
}

// The heads are the user's words, and the log is sent with reports: the log gets their sizes only.
QString SlidingWindow::HeadSizes() const {
  QStringList sizes;
  for (const QStringList& words : HeadWords()) {
    sizes.append(QStringLiteral("%1 слов (%2 знаков)").arg(words.size()).arg(words.join(QLatin1Char(' ')).size()));
  }
  return sizes.join(QStringLiteral(" | "));
}

// Parses the window and carries the result through all the state. If the parse throws, the samples
// stay in the window and the next step hears them again. Returns whether the visible text changed.
bool SlidingWindow::Step() {
  const double t0 = Now();
  const double lag = options_.Lag ? options_.Lag() : 0;
  const auto n = static_cast<std::int64_t>(samples_.size());
  const double windowSeconds = static_cast<double>(n) / options_.SampleRate;
  const qsizetype settledBefore = v_.ConfirmedText().size();
  const std::int32_t forcedBefore = v_.ForcedCuts;

  const Heard heard = parse_(samples_);
  const double t1 = Now();
  v_.LatestParse = heard.Text;
  if (windowSeconds >= kShortestTimedWindowSeconds && t1 - t0 > 0) {
    // A window of 3 s parsed in 600 ms gives 0.2 seconds per second of audio.
    speeds_.push_back((t1 - t0) / 1000.0 / windowSeconds);
    while (speeds_.size() > kKeptSpeeds) speeds_.pop_front();
  }
  wordStarts_ = heard.WordStarts;
  parses_.append(Valued(heard.Text));
  while (parses_.size() > keptParses_) parses_.removeFirst();

  const QString textBefore = v_.Text();
  const std::int32_t confirmedBefore = v_.ConfirmedWords;
  // Taken before confirming, as the answer moves ConfirmedWords and may rewrite the parses.
  const QString heads = Heads();

  const auto answer = CoreBridge::SlidingWindowConfirm(parses_, Valued(v_.Confirmed), true, Valued(v_.Frozen));
  if (answer.Parses) parses_ = *answer.Parses;
  // The core may drop leading words from the parses or put words in front. The starts follow suit,
  // or an index into them would point at another word.
  if (answer.RemovedWords > 0) {
    wordStarts_.erase(wordStarts_.begin(),
                      wordStarts_.begin() + std::min<std::size_t>(answer.RemovedWords, wordStarts_.size()));
  }
  if (answer.PrependedWords > 0 && !wordStarts_.empty()) {
    // Prepended words have no times of their own and get the window's start. If the parse gave no
    // starts, the list stays empty, which later code reads as no times known.
    wordStarts_.insert(wordStarts_.begin(), static_cast<std::size_t>(answer.PrependedWords), 0);
  }
  v_.Confirmed = answer.Confirmed;
  v_.ConfirmedWords = answer.ConfirmedWords;
  v_.Volatile = answer.Volatile;

  // Must follow the alignment above and precede the cut, which moves WindowStart.
  SpanBookkeeping(confirmedBefore);
  SecretarySync(true);

  // Made absolute now, because the cut below changes WindowStart and the observer is called after
  // it.
  std::vector<std::int64_t> absoluteStarts;
  for (const std::int64_t start : wordStarts_) absoluteStarts.push_back(start + v_.WindowStart);
  std::vector<std::int64_t> confirmedStarts;
  // Covers just the words confirmed by this step: going from 3 to 5 gives indexes 3 and 4. The
  // second bound covers a list shorter than the words.
  for (std::int32_t i = confirmedBefore; i < v_.ConfirmedWords && i < static_cast<std::int32_t>(absoluteStarts.size());
       ++i) {
    confirmedStarts.push_back(absoluteStarts[static_cast<std::size_t>(i)]);
  }

  // The draft is built while parse and window still match; once the cut may have removed leading
  // words, RebaseDraft adjusts its base.
  DraftAfterStep(windowSeconds, t1 - t0);
  const bool rolled = RollIfTooLong();
  RebaseDraft();

  const double t2 = Now();
  if (options_.Observer) {
    options_.Observer({windowSeconds, t1 - t0, v_.Reason.value_or(QString()), heads, confirmedStarts,
                       v_.ConfirmedText(), absoluteStarts, answer.ConfirmedWords, v_.ForcedCuts > forcedBefore,
                       answer.PrependedWords, answer.RemovedWords});
  }
  // The lag is in seconds and the clock in milliseconds. The result is the moment the newest
  // parsed sound was heard, not when parsing began.
  v_.LastAudioHeardAt = t0 - lag * 1000;
  v_.LastStepEndedAt = t2;

  const QString text = v_.Text();
  // The mark is costly to put together, so it is built just when someone records it.
  if (Records()) {
    const QString reason = v_.Reason.value_or(QString());
    QString mark =
        QStringLiteral("окно %1 с, звук отстаёт на %2 мс; ждал движок %3 мс, считал %4 мс (весь вызов %5 мс), "
                       "ядро+подрезка %6 мс; подтверждено +%7 знаков, дрожит %8 слов")
            .arg(OneDecimal(windowSeconds), Whole(lag * 1000), Whole(SherpaRecognizer::LastWaitMilliseconds()),
                 Whole(SherpaRecognizer::LastRunMilliseconds()), Whole(t1 - t0), Whole(t2 - t1))
            .arg(std::max<qsizetype>(0, v_.ConfirmedText().size() - settledBefore))
            .arg(Words(v_.Volatile).size());
    if (rolled) mark += QStringLiteral(", подрезал окно");
    mark += QStringLiteral(", решение ") + reason + QStringLiteral(", текст ") +
            (text == textBefore ? QStringLiteral("тот же") : QStringLiteral("изменился"));
    if (reason == kNotEnoughConfirmed) mark += QStringLiteral("; начала разборов: ") + HeadSizes();
    MarkTimeline(QStringLiteral("разбор"), mark);
  }
  return text != textBefore;
}

std::vector<std::int64_t> SlidingWindow::InsideWindow(const std::vector<std::int64_t>& positions) const {
  std::vector<std::int64_t> inside;
  const auto n = static_cast<std::int64_t>(samples_.size());
  for (const std::int64_t position : positions) {
    const std::int64_t relative = position - v_.WindowStart;
    // A position at the window's start is left out, as cutting there removes nothing, while its
    // very end is kept. With the start at 16000 and 8000 samples, 16000 is dropped and 24000
    // becomes 8000.
    if (relative >= 1 && relative <= n) inside.push_back(relative);
  }
  return inside;
}

// Asks the core where to cut once the window exceeds its limit, and returns true just for an
// ordinary cut. A forced cut made on the way returns false and shows in ForcedCuts.
bool SlidingWindow::RollIfTooLong() {
  const auto n = static_cast<std::int64_t>(samples_.size());
  if (n <= LimitSamples()) return false;
  const auto volatileWords = static_cast<std::int32_t>(Words(v_.Volatile).size());
  const auto silences =
      options_.SilenceWatcher ? InsideWindow(options_.SilenceWatcher->Boundaries()) : std::vector<std::int64_t>();
  const auto roll = CoreBridge::SlidingWindowRoll(n, LimitSamples(), v_.ConfirmedWords, volatileWords, parses_,
                                                  silences, wordStarts_);
  v_.Reason = roll.Reason;
  if (roll.Reason == kNotEnoughConfirmed) ++v_.NotEnoughConfirmedRefusals;
  if (roll.Reason == kNoSilenceBoundary) ++v_.NoSilenceBoundaryRefusals;
  if (roll.CutSamples < 1) {
    // Remembers the window's end on the run's count, so that only pauses heard later are taken as
    // a new chance to cut.
    refusedAt_ = v_.WindowStart + n;
    ForcedCutCheck();
    return false;
  }
  refusedInARow_ = 0;
  v_.WindowStart += roll.CutSamples;
  const QStringList confirmed = Words(v_.Confirmed);
  // Bounded by the words there are, whatever the core answers. For Confirmed `a b c d` and three
  // words to freeze, `a b c` joins Frozen, `d` stays and ConfirmedWords becomes 1.
  const auto freeze = std::clamp<qsizetype>(roll.FreezeWords, 0, confirmed.size());
  v_.Frozen = Join(v_.Frozen, confirmed.mid(0, freeze).join(QLatin1Char(' ')));
  v_.Confirmed = confirmed.mid(freeze).join(QLatin1Char(' '));
  v_.ConfirmedWords = static_cast<std::int32_t>(confirmed.size() - freeze);
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(std::min(n, roll.CutSamples)));
  // The parses come back from the core to match the shortened window, and the next step compares
  // against them.
  parses_ = roll.Parses;
  ++v_.Rolls;
  return true;
}

void SlidingWindow::ForcedCutCheck() {
  // Counts this refusal first, so the third in a row is the earliest that can cut. If the window
  // is still short of its emergency length the count stays, and a later refusal cuts as soon as it
  // is long enough.
  if (++refusedInARow_ < kRefusalsBeforeForcedCut) return;
  const auto n = static_cast<std::int64_t>(samples_.size());
  if (n <= EmergencySamples()) return;
  refusedInARow_ = 0;
  // Counted before freezing, which empties Volatile.
  const qsizetype volatileWords = Words(v_.Volatile).size();
  const double seconds = static_cast<double>(n) / options_.SampleRate;
  // The core would not cut three times in a row and the window is past its emergency length:
  // everything heard goes into the text, unconfirmed words too.
  FreezeEverything();
  // Only after freezing, which still works out its positions from the old start.
  v_.WindowStart += n;
  samples_.clear();
  parses_.clear();
  wordStarts_.clear();
  // The refusal was of the audio cut away: the next window is the core's to judge afresh.
  v_.Reason.reset();
  ++v_.ForcedCuts;
  if (v_.LatestDraft) {
    // The old draft's words are now part of the frozen text; left in place, they could be shown
    // twice.
    v_.LatestDraft = LiveDraftSnapshot{v_.ConfirmedText(), QStringLiteral(""), QStringLiteral("")};
    if (model_) model_->ForgetPreviousDraft();
    baseWords_.clear();
    baseStarts_.clear();
  }
  MarkTimeline(QStringLiteral("аварийный рез"),
               QStringLiteral("окно %1 с, ядро 3 раза подряд не дало резать; в текст ушло дрожащих слов %2")
                   .arg(OneDecimal(seconds))
                   .arg(volatileWords));
}

void SlidingWindow::ClaimFirstConfirmed(std::int64_t relativeStart) {
  const auto c = static_cast<std::int64_t>(samples_.size());
  std::int64_t expected = -1;
  // The exchange succeeds just while the value is -1, so the first claim stands and later ones
  // change nothing.
  firstConfirmedSample_.compare_exchange_strong(expected, v_.WindowStart + std::clamp<std::int64_t>(relativeStart, 0, c));
}

// Estimates where the confirmed text ends in the audio, from the best evidence at hand. That is
// the start of the first unconfirmed word, else the last word's start plus its assumed length,
// else a share of the window by word count. It must run before a cut, while starts and samples
// belong to the same window.
void SlidingWindow::SpanBookkeeping(std::int32_t confirmedBefore) {
  const auto n = static_cast<std::int64_t>(wordStarts_.size());
  const auto c = static_cast<std::int64_t>(samples_.size());
  const std::int64_t confirmedWords = v_.ConfirmedWords;
  const std::int64_t volatileWords = Words(v_.Volatile).size();
  std::int64_t end = 0;
  if (confirmedWords < n) {
    end = wordStarts_[static_cast<std::size_t>(confirmedWords)];
  } else if (n > 0) {
    // At 16000 Hz this adds 12800 samples; the result is held within the window below.
    end = wordStarts_.back() + static_cast<std::int64_t>(kLastWordSeconds * options_.SampleRate);
  } else if (confirmedWords + volatileWords > 0) {
    // Without starts, 6 confirmed and 2 unconfirmed words in 48000 samples give 36000.
    end = c * confirmedWords / (confirmedWords + volatileWords);
  }
  // The end never moves back, even if a later parse places the words earlier.
  v_.ConfirmedEndSample = std::max(v_.ConfirmedEndSample, v_.WindowStart + std::clamp<std::int64_t>(end, 0, c));
  if (confirmedBefore < confirmedWords && confirmedBefore < n) {
    ClaimFirstConfirmed(wordStarts_[static_cast<std::size_t>(confirmedBefore)]);
  }
}

// Moves the confirmed and unconfirmed words into Frozen. It leaves samples, parses and starts
// alone, so a caller that goes on listening must clear them itself, as ForcedCutCheck does.
void SlidingWindow::FreezeEverything() {
  const auto n = static_cast<std::int64_t>(wordStarts_.size());
  const auto c = static_cast<std::int64_t>(samples_.size());
  // The unconfirmed words are about to be accepted, so the first of them may be the first accepted
  // word of the run.
  if (v_.ConfirmedWords < n) ClaimFirstConfirmed(wordStarts_[static_cast<std::size_t>(v_.ConfirmedWords)]);
  const std::int64_t end =
      n > 0 ? std::min(wordStarts_.back() + static_cast<std::int64_t>(kLastWordSeconds * options_.SampleRate), c) : c;
  v_.ConfirmedEndSample = std::max(v_.ConfirmedEndSample, v_.WindowStart + end);
  v_.Frozen = Join(v_.Frozen, Join(v_.Confirmed, v_.Volatile));
  v_.Confirmed = QStringLiteral("");
  v_.Volatile = QStringLiteral("");
  v_.ConfirmedWords = 0;
  // Pauses no longer matter here: the words just frozen are final and are passed on as such.
  SecretarySync(false);
}

// Keeps the released words in step with the settled text, and at a pause lets the core release
// unconfirmed words ahead of time. `provisionalReleased_` says how many words at the end of
// `released_` are such early ones, which the core may still revise.
void SlidingWindow::SecretarySync(bool withPauses) {
  const QStringList words = Words(v_.ConfirmedText());
  // New words are found by count over Frozen and Confirmed together, so a word that merely moves
  // from one to the other is not released twice.
  const QStringList grown = words.mid(std::min(seenWords_, words.size()));
  seenWords_ = words.size();
  QString latest = QStringLiteral("");
  std::vector<std::int64_t> silences;
  if (withPauses && options_.SecretaryWanted && options_.SecretaryWanted() && !parses_.isEmpty()) {
    latest = parses_.last();
    if (options_.SilenceWatcher) silences = InsideWindow(options_.SilenceWatcher->SpeechEnds());
  }
  // An early release needs a finished stretch of speech in the window, unconfirmed words to
  // release and starts to place them by. Without all three, only newly confirmed words give reason
  // to go on.
  const bool pause = !silences.empty() && !v_.Volatile.isEmpty() && !wordStarts_.empty();
  if (!pause && grown.isEmpty()) return;
  // Kept within the list, as it is used to slice the list's end.
  const qsizetype provisional = std::clamp<qsizetype>(provisionalReleased_, 0, released_.size());
  try {
    const auto answer = CoreBridge::SecretaryPauseRelease(
        grown, released_.mid(released_.size() - provisional), Valued(v_.Confirmed), pause ? latest : QStringLiteral(""),
        pause ? wordStarts_ : std::vector<std::int64_t>(), pause ? silences : std::vector<std::int64_t>(),
        static_cast<std::int64_t>(samples_.size()), options_.SampleRate);
    released_.append(answer.Append);
    provisionalReleased_ = answer.Released;
    v_.RevisionsTotal += answer.Revisions;
    v_.ReleasedNowTotal += answer.ReleasedNow;
    if (answer.ReleasedNow > 0) ++v_.PausesWithRelease;
  } catch (const CoreRefusedException&) {
    // Newly confirmed words first take the place of words already released ahead at a pause.
    ++v_.PauseRuleFailures;
    // With 3 new words and 2 released ahead, the first two are taken as already out, the third is
    // appended and no early words remain.
    const auto k = std::min<qsizetype>(grown.size(), provisionalReleased_);
    provisionalReleased_ -= static_cast<std::int32_t>(k);
    released_.append(grown.mid(k));
  }
  v_.SecretaryText = released_.join(QLatin1Char(' '));
}

bool SlidingWindow::DraftsWanted() const { return options_.DraftsWanted && options_.DraftsWanted(); }

LiveDraftModel& SlidingWindow::Model() {
  // Created at first use, so a run without drafts never builds one; the tuning is read at that
  // moment.
  if (!model_) model_ = std::make_unique<LiveDraftModel>(options_.Tuning.value_or(LiveDraftTuning{}));
  return *model_;
}

void SlidingWindow::DraftAfterStep(double windowSeconds, double parseMilliseconds) {
  if (!DraftsWanted()) {
    v_.LatestDraft.reset();
    return;
  }
  const QString text = parses_.isEmpty() ? QStringLiteral("") : parses_.last();
  // Set before publishing, so that a later tail parse can be joined to this same text.
  SetDraftBase(text);
  PublishDraft(Model().NoteWindowParse(text, windowSeconds, parseMilliseconds, Now()));
}

void SlidingWindow::SetDraftBase(const QString& text) {
  const QStringList words = Words(text);
  // Words and starts are paired by index, so unequal counts make the starts unusable. The base is
  // then emptied and ParseDraft takes the whole window.
  if (!words.isEmpty() && static_cast<std::size_t>(words.size()) == wordStarts_.size()) {
    baseWords_ = words;
    baseStarts_.clear();
    for (const std::int64_t start : wordStarts_) baseStarts_.push_back(start + v_.WindowStart);
    baseEnd_ = v_.WindowStart + static_cast<std::int64_t>(samples_.size());
  } else {
    baseWords_.clear();
    baseStarts_.clear();
  }
}

void SlidingWindow::RebaseDraft() {
  const std::optional<QString> newest = parses_.isEmpty() ? std::nullopt : std::optional(parses_.last());
  if (model_) {
    // A blank parse is handed over as no previous draft.
    model_->SetPreviousDraft(newest && !newest->trimmed().isEmpty() ? newest : std::nullopt);
  }
  if (baseWords_.isEmpty()) return;
  const QStringList words = Words(newest.value_or(QString()));
  if (words == baseWords_) return;
  const qsizetype dropped = baseWords_.size() - words.size();
  // Accepts just the loss of leading words, which is what a cut does. Base `a b c d` and newest `c
  // d` drop two words and their two starts. After any other change the starts no longer fit and
  // the base is cleared.
  if (!words.isEmpty() && dropped > 0 && baseWords_.mid(dropped) == words) {
    baseWords_ = words;
    baseStarts_.erase(baseStarts_.begin(),
                      baseStarts_.begin() + std::min<std::ptrdiff_t>(dropped, static_cast<std::ptrdiff_t>(baseStarts_.size())));
    return;
  }
  baseWords_.clear();
  baseStarts_.clear();
}

void SlidingWindow::PublishDraft(const DraftPair& pair) {
  try {
    v_.LatestDraft = options_.Publish(v_.ConfirmedText(), v_.ConfirmedWords, pair.first, pair.second);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& failure) {
    // A draft that cannot be shown costs only the draft.
    ++v_.DraftPublishFailures;
    if (v_.DraftPublishFailure.isEmpty()) v_.DraftPublishFailure = FailureTypeName(failure);
    MarkTimeline(QStringLiteral("черновик не показан"), FailureTypeName(failure));
    v_.LatestDraft.reset();
  }
}

// Makes an extra parse between steps to refresh the draft, leaving confirmed text and window as
// they are. Where the last step's words have usable starts, just the tail is parsed and stitched
// on. Returns true if a parse was tried, even when it failed or didn't fit.
bool SlidingWindow::ParseDraft(bool noAudioWaiting, bool holdOff) {
  const PublishOnExit publish([this] { PublishView(); });
  if (!DraftsWanted()) {
    v_.LatestDraft.reset();
    return false;
  }
  LiveDraftModel& model = Model();
  const auto n = static_cast<std::int64_t>(samples_.size());
  const double windowSeconds = static_cast<double>(n) / options_.SampleRate;
  std::optional<LiveDraftTail::Choice> tail;
  if (!baseWords_.isEmpty()) {
    const auto choice = LiveDraftTail::Choose(baseStarts_, v_.WindowStart, baseEnd_, v_.WindowStart + n,
                                              options_.SampleRate, model.Tuning().TailOverlapSeconds);
    // A start at the window's edge is no use: at the beginning it would save nothing, at the end
    // there is nothing to parse.
    if (choice.Found && choice.StartSample > v_.WindowStart && choice.StartSample < v_.WindowStart + n) tail = choice;
  }
  const std::int64_t from = tail ? tail->StartSample - v_.WindowStart : 0;
  const double audioSeconds = static_cast<double>(n - from) / options_.SampleRate;
  const double t0 = Now();
  // Decided on the length that will really be parsed, so a short tail may be allowed where the
  // whole window would not be.
  if (!model.WantsExtra(audioSeconds, t0, MillisecondsUntilStep(), noAudioWaiting, holdOff, windowSeconds)) {
    return false;
  }
  try {
    const Heard heard = parse_(std::vector<float>(samples_.begin() + from, samples_.end()));
    // An empty result means the tail's words could not be joined to the base. The model is told of
    // the miss and the draft on show stays.
    const std::optional<QString> text =
        tail ? LiveDraftTail::Stitch(baseWords_, tail->WordIndex, heard.Text) : std::optional(heard.Text);
    const double parseMilliseconds = Now() - t0;
    if (text) {
      if (tail && options_.TailListener) options_.TailListener(*text, audioSeconds);
      PublishDraft(model.AcceptExtra(*text, audioSeconds, parseMilliseconds));
      MarkTimeline(QStringLiteral("черновик"), QStringLiteral("окно %1 с, разобрано %2 с%3, разбор %4 мс")
                                                   .arg(OneDecimal(windowSeconds), OneDecimal(audioSeconds),
                                                        tail ? QStringLiteral(" (хвост)") : QString(),
                                                        Whole(parseMilliseconds)));
    } else {
      model.TailMissed(audioSeconds, parseMilliseconds);
      MarkTimeline(QStringLiteral("черновик"), QStringLiteral("хвост %1 с не сошёлся с шагом, разбор %2 мс")
                                                   .arg(OneDecimal(audioSeconds), Whole(parseMilliseconds)));
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& failure) {
    // A failed extra parse is noted and swallowed, since the next step parses the same audio
    // again.
    model.ExtraFailed();
    MarkTimeline(QStringLiteral("черновик сорвался"), FailureTypeName(failure));
  }
  return true;
}

QString SlidingWindow::Finish() {
  const PublishOnExit publish([this] { PublishView(); });
  // Decided before the last step, which may itself cut the window. If nothing was cut until then,
  // that step's parse covers the whole recording and is kept as UncutText.
  const bool uncut = v_.WindowStart == 0 && !samples_.empty();
  // Runs even when less than a full step is pending, so the last words are heard too.
  if (!samples_.empty()) Step();
  v_.UncutText = uncut ? v_.LatestParse : std::nullopt;
  // Whatever is still unconfirmed is accepted, as no later parse will come to settle it.
  FreezeEverything();
  v_.LatestDraft.reset();
  baseWords_.clear();
  baseStarts_.clear();
  if (model_) model_->ForgetPreviousDraft();
  return v_.Frozen;
}
