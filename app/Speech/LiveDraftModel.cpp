/*
 * Decides whether an extra parse fits in before the next window step, judging by what earlier
 * parses cost. It runs no parse itself: the caller asks `WantsExtra` and reports the outcome
 * through `AcceptExtra`, `TailMissed` or `ExtraFailed`, and window steps through
 * `NoteWindowParse`. Accepted texts and window texts are paired with the draft before them. There
 * is no lock, so calls must not overlap.
 */
#include "Speech/LiveDraftModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kFuseSamples = 5;
constexpr std::int32_t kFailuresToFuse = 3;
constexpr double kFixedParseMilliseconds = 30;
constexpr double kLongestTailSeconds = 4.2;

}  // namespace

std::int32_t LiveDraftSchedule::IntervalMilliseconds(double seconds) {
  if (seconds < 4) return 600;
  if (seconds < 8) return 800;
  return 1000;
}

bool LiveDraftModel::WantsExtra(double audioSeconds, double now, double millisecondsUntilStep, bool noAudioWaiting,
                                bool holdOff, std::optional<double> windowSeconds) {
  if (fuse_ || holdOff) return false;
  // Comparisons with NaN are false, so it would slip past the due check and be stored as the next
  // due time.
  if (!std::isfinite(now)) return false;
  // The window's length counts when given, so a short tail of a long window still qualifies.
  if (windowSeconds.value_or(audioSeconds) < tuning_.MinimumSeconds) return false;
  if (nextDue_ && *nextDue_ > now) return false;
  if (!noAudioWaiting) return false;
  // The refusals above leave no trace, so the caller may ask again at once. From here the tick is
  // spent, even if the cost check turns it down.
  ++ticks_;
  nextDue_ = now + tuning_.IntervalMilliseconds(audioSeconds);
  const double estimate = EstimateMilliseconds(audioSeconds);
  if (estimate > tuning_.MaximumExtraMilliseconds || estimate + tuning_.StepMarginMilliseconds > millisecondsUntilStep) {
    ++skips_;
    return false;
  }
  return true;
}

double LiveDraftModel::EstimateMilliseconds(double audioSeconds) const {
  // With nothing measured yet the cost counts as zero, and only the margin before the step can
  // refuse the parse.
  if (!lastParse_ || lastParse_->Seconds <= 0) return 0;
  // A parse costs a fixed start-up plus a part proportional to the audio.
  const double fixed = std::min(kFixedParseMilliseconds, lastParse_->Milliseconds);
  // After 230 ms for 10 s of audio, 5 s is put at 200 * 5 / 10 + 30 = 130 ms.
  return (lastParse_->Milliseconds - fixed) * audioSeconds / lastParse_->Seconds + fixed;
}

DraftPair LiveDraftModel::NoteWindowParse(const QString& text, double windowSeconds, double parseMilliseconds,
                                          double now) {
  ++windowSteps_;
  lastParse_ = Parse{windowSeconds, parseMilliseconds};
  // With overlap on, extra parses cover a tail, so the pace follows the tail's length: by default
  // a 20 s window gives 800 ms, not 1,000.
  const double intervalSeconds = tuning_.TailOverlapSeconds > 0 ? std::min(kLongestTailSeconds, windowSeconds)
                                                                : windowSeconds;
  // Timed from the start of the window's parse, not its end.
  nextDue_ = (now - std::max(0.0, parseMilliseconds)) + tuning_.IntervalMilliseconds(intervalSeconds);
  return Publish(text);
}

DraftPair LiveDraftModel::AcceptExtra(const QString& text, double audioSeconds, double parseMilliseconds) {
  ++extras_;
  failuresInARow_ = 0;
  lastParse_ = Parse{audioSeconds, parseMilliseconds};
  recentExtras_.push_back(parseMilliseconds);
  if (recentExtras_.size() > kFuseSamples) recentExtras_.erase(recentExtras_.begin());
  // Judged only on five full samples, so a single slow parse cannot blow the fuse.
  if (recentExtras_.size() == kFuseSamples && MedianExtraMilliseconds() > tuning_.FuseMedianMilliseconds) fuse_ = true;
  return Publish(text);
}

void LiveDraftModel::TailMissed(double audioSeconds, double parseMilliseconds) {
  ++tailMisses_;
  // A tail that found no anchor was still parsed: it ends a row of failures and updates the cost,
  // but stays out of the median.
  failuresInARow_ = 0;
  lastParse_ = Parse{audioSeconds, parseMilliseconds};
}

void LiveDraftModel::ExtraFailed() {
  ++failures_;
  if (++failuresInARow_ >= kFailuresToFuse) fuse_ = true;
}

double LiveDraftModel::MedianExtraMilliseconds() const {
  if (recentExtras_.empty()) return 0;
  std::vector<double> sorted = recentExtras_;
  std::sort(sorted.begin(), sorted.end());
  // For an even count this is the upper of the two middle values.
  return sorted[sorted.size() / 2];
}

DraftPair LiveDraftModel::Publish(const QString& text) {
  // The pair is built first, while `previous_` still holds the older draft.
  DraftPair pair{previous_, text};
  if (text.trimmed().isEmpty()) {
    ++emptyAnswers_;
    previous_.reset();
  } else {
    previous_ = text;
  }
  return pair;
}
