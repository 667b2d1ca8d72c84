#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Speech/LiveDraftModel.h"
#include "Speech/LiveDraftSnapshot.h"

class SileroSilenceWatcher;

// Live text from a growing stream of samples. The offline recogniser cannot listen incrementally,
// so the window keeps the recent audio, re-recognises all of it every step and lets the core decide
// which words the last parses agree on (confirmed) and where a silence lets it cut the window's
// head, whose words are then frozen. The text is frozen, confirmed and volatile words joined.
//
// Only one thread (the run's worker) feeds and steps the window; other threads read `Published()`,
// a whole copy of the readable state taken after every call.
class SlidingWindow {
 public:
  struct Heard {
    QString Text;
    // Sample positions of the words' starts within the parsed audio.
    std::vector<std::int64_t> WordStarts;
    bool operator==(const Heard&) const = default;
  };

  struct ParseObservation {
    double WindowSeconds = 0;
    double ComputeMs = 0;
    QString Reason;
    QString Heads;
    std::vector<std::int64_t> ConfirmedWordStarts;
    QString Confirmed;
    std::vector<std::int64_t> WordStarts;
    std::int32_t ConfirmedWords = 0;
    bool Forced = false;
    std::int32_t RestoredHeadWords = 0;
    std::int32_t RemovedHeadWords = 0;
    bool operator==(const ParseObservation&) const = default;
  };

  using Parse = std::function<Heard(const std::vector<float>&)>;
  using Publisher = std::function<LiveDraftSnapshot(const QString&, std::int32_t, const std::optional<QString>&,
                                                    const QString&)>;

  // The window's sizes and its owner's hooks; every hook may be left empty.
  struct Options {
    std::int32_t StepSamples = 24000;
    std::int32_t SampleRate = 16000;
    double WindowLimitSeconds = 4.0;
    double EmergencySeconds = 20.0;
    std::shared_ptr<SileroSilenceWatcher> SilenceWatcher;
    std::function<void(const float*, std::int32_t, bool)> SampleListener;
    std::function<std::int32_t()> StepOverride;
    // Absent or true: an overgrown window stops parsing until a pause lets the core cut it.
    std::function<bool()> PauseWhenOvergrown;
    std::function<double()> Lag;
    std::function<bool()> DraftsWanted;
    std::optional<LiveDraftTuning> Tuning;
    std::function<bool()> SecretaryWanted;
    std::function<void(const QString&, double)> TailListener;
    std::function<void(const ParseObservation&)> Observer;
    // Absent: the transcript timeline's clock.
    std::function<double()> Clock;
    Publisher Publish;
    // Where timing marks go (a label and a text); absent: the transcript timeline.
    std::function<void(const QString&, const QString&)> Mark;
  };

  // What other threads may read; replaced as a whole after every call of the worker.
  struct View {
    QString Frozen;
    QString Confirmed;
    std::int32_t ConfirmedWords = 0;
    QString Volatile;
    std::optional<QString> LatestParse;
    std::optional<QString> Reason;
    std::optional<QString> UncutText;
    std::int64_t WindowStart = 0;
    std::int64_t ConfirmedEndSample = 0;
    double LastAudioHeardAt = 0;
    double LastStepEndedAt = 0;
    double SecondsBuffered = 0;
    std::optional<double> RecentParseSecondsPerAudioSecond;
    std::int32_t Rolls = 0;
    std::int32_t NotEnoughConfirmedRefusals = 0;
    std::int32_t NoSilenceBoundaryRefusals = 0;
    std::int32_t ForcedCuts = 0;
    bool SkippedWhileOvergrown = false;
    std::optional<LiveDraftSnapshot> LatestDraft;
    std::int32_t DraftPublishFailures = 0;
    QString DraftPublishFailure;
    QString SecretaryText;
    std::int32_t ReleasedNowTotal = 0;
    std::int32_t PausesWithRelease = 0;
    std::int32_t RevisionsTotal = 0;
    std::int32_t PauseRuleFailures = 0;

    QString Text() const;
    // The session's confirmed text: frozen and confirmed words.
    QString ConfirmedText() const;
  };

  // Asks the core once how many later parses must agree.
  SlidingWindow(Parse parse, Options options);

  // True when the step this triggered changed the text.
  bool Accept(const float* samples, std::int32_t count);
  void AcceptWithoutParsing(const std::vector<float>& samples);
  // One optional extra parse of the tail between steps; true when the live-draft machinery ran.
  bool ParseDraft(bool noAudioWaiting, bool holdOff);
  // The last step; everything heard is frozen and the whole text answered.
  QString Finish();

  View Published() const;
  // The live draft's statistics; none before the run wanted a draft. The parsing thread's only.
  const LiveDraftModel* DraftStatistics() const { return model_.get(); }
  std::int32_t CurrentStepSamples() const;
  double MillisecondsUntilStep() const;
  // The start of the first word confirmed in this run, or -1; taking it puts -1 back.
  std::int64_t TakeFirstConfirmedSample() { return firstConfirmedSample_.exchange(-1); }
  static QString Join(const QString& a, const QString& b);
  // Marks go to the hook, or to the transcript timeline, which drops them while it records nothing.
  void MarkTimeline(const QString& label, const QString& text) const;
  // Whether a mark would be kept: costly mark texts are built only then.
  bool Records() const;

 private:
  void Receive(const float* samples, std::int32_t count);
  bool Overgrown() const;
  bool SkipsOvergrownStep() const;
  // Whether the silence watcher heard a boundary after the audio of the core's last refusal.
  bool PauseSinceRefusal() const;
  // Whether one more refusal would force a cut.
  bool ForcedCutDue() const;
  bool Step();
  bool RollIfTooLong();
  void ForcedCutCheck();
  void SpanBookkeeping(std::int32_t confirmedBefore);
  void FreezeEverything();
  void SecretarySync(bool withPauses);
  bool DraftsWanted() const;
  LiveDraftModel& Model();
  void DraftAfterStep(double windowSeconds, double parseMilliseconds);
  void SetDraftBase(const QString& text);
  void RebaseDraft();
  void PublishDraft(const DraftPair& pair);
  QList<QStringList> HeadWords() const;
  QString Heads() const;
  QString HeadSizes() const;
  std::vector<std::int64_t> InsideWindow(const std::vector<std::int64_t>& positions) const;
  std::int64_t LimitSamples() const;
  std::int64_t EmergencySamples() const;
  double Now() const;
  void ClaimFirstConfirmed(std::int64_t relativeStart);
  void PublishView();

  Parse parse_;
  Options options_;
  std::int32_t keptParses_;
  View v_;
  std::vector<float> samples_;
  std::int64_t pending_ = 0;
  QStringList parses_;
  std::vector<std::int64_t> wordStarts_;
  std::deque<double> speeds_;
  std::int32_t refusedInARow_ = 0;
  // The absolute end of the audio the core last refused to cut.
  std::int64_t refusedAt_ = 0;
  std::atomic<std::int64_t> firstConfirmedSample_{-1};

  std::unique_ptr<LiveDraftModel> model_;
  QStringList baseWords_;
  std::vector<std::int64_t> baseStarts_;
  std::int64_t baseEnd_ = 0;

  QStringList released_;
  qsizetype seenWords_ = 0;
  std::int32_t provisionalReleased_ = 0;

  mutable std::mutex publishedLock_;
  View published_;
};
