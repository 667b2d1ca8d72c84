#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// How often extra parses of the live speech may run between window steps.
namespace LiveDraftSchedule {
// 600 ms below 4 s of audio, 800 ms below 8 s, else 1,000 ms.
std::int32_t IntervalMilliseconds(double seconds);
}  // namespace LiveDraftSchedule

struct LiveDraftTuning {
  std::function<std::int32_t(double)> IntervalMilliseconds = LiveDraftSchedule::IntervalMilliseconds;
  double MinimumSeconds = 1.0;
  double MaximumExtraMilliseconds = 450;
  double StepMarginMilliseconds = 150;
  double FuseMedianMilliseconds = 600;
  double TailOverlapSeconds = 2.0;
};

// The previous draft (none at first or after a blank one) and the new draft.
using DraftPair = std::pair<std::optional<QString>, QString>;

// Decides, per dictation run, whether an extra parse of the tail is worth its cost now, and keeps
// the counters. Once its fuse blows, extra parses stay off for the rest of the run.
class LiveDraftModel {
 public:
  explicit LiveDraftModel(LiveDraftTuning tuning = {}) : tuning_(std::move(tuning)) {}

  bool WantsExtra(double audioSeconds, double now, double millisecondsUntilStep, bool noAudioWaiting, bool holdOff,
                  std::optional<double> windowSeconds);
  DraftPair NoteWindowParse(const QString& text, double windowSeconds, double parseMilliseconds, double now);
  DraftPair AcceptExtra(const QString& text, double audioSeconds, double parseMilliseconds);
  void TailMissed(double audioSeconds, double parseMilliseconds);
  void ExtraFailed();
  double EstimateMilliseconds(double audioSeconds) const;
  double MedianExtraMilliseconds() const;
  // Forgets the previous draft, so the next draft is compared with nothing.
  void ForgetPreviousDraft() { previous_.reset(); }
  void SetPreviousDraft(std::optional<QString> draft) { previous_ = std::move(draft); }

  const LiveDraftTuning& Tuning() const { return tuning_; }
  bool Fuse() const { return fuse_; }
  std::int32_t Ticks() const { return ticks_; }
  std::int32_t Extras() const { return extras_; }
  std::int32_t Skips() const { return skips_; }
  std::int32_t Failures() const { return failures_; }
  std::int32_t EmptyAnswers() const { return emptyAnswers_; }
  std::int32_t WindowSteps() const { return windowSteps_; }
  std::int32_t TailMisses() const { return tailMisses_; }

 private:
  DraftPair Publish(const QString& text);

  struct Parse {
    double Seconds;
    double Milliseconds;
  };

  LiveDraftTuning tuning_;
  std::optional<QString> previous_;
  std::vector<double> recentExtras_;
  std::int32_t failuresInARow_ = 0;
  std::int32_t ticks_ = 0;
  std::int32_t extras_ = 0;
  std::int32_t skips_ = 0;
  std::int32_t failures_ = 0;
  std::int32_t emptyAnswers_ = 0;
  std::int32_t windowSteps_ = 0;
  std::int32_t tailMisses_ = 0;
  bool fuse_ = false;
  std::optional<double> nextDue_;
  std::optional<Parse> lastParse_;
};
