#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Dictation/DictationHudState.h"
#include "Dictation/DictationLiveDraft.h"
#include "Dictation/DictationRecords.h"
#include "Dictation/DictationSession.h"
#include "Foundation/SharedStrings.h"
#include "Hud/DraftReveal.h"
#include "Hud/HudAppearance.h"
#include "Hud/HudDraftLine.h"
#include "Windows/MicrophoneDevices.h"

class LastDictationKeeper;
struct ShellFeatures;

// The capsule HUD as the dictation feedback drives it.
class FeedbackHud {
 public:
  virtual ~FeedbackHud() = default;
  // Made on first need.
  virtual void Make() = 0;
  virtual bool Exists() const = 0;
  virtual bool Visible() const = 0;
  // Shows the window where the HUD belongs.
  virtual void ShowPlaced() = 0;
  virtual void Hide() = 0;
  // The scrolling status line; `modeCaption` tells the view the text names a mode.
  virtual void ShowCaption(const QString& text, bool modeCaption) = 0;
  virtual void ShowIndicator(bool listening, bool busy) = 0;
  virtual void ShowLevel(double level) = 0;
  virtual void ShowInsertedCount(std::int64_t count) = 0;
  virtual void ShowMode(const QString& mode) = 0;
  virtual void ApplyAppearance(const HudAppearance& appearance, double preferredWidth) = 0;
  // Forgets the width the user held the window at and lays it out again.
  virtual void ClearHeldWidth() = 0;
  // The capsule's live draft line; answers whether the capsule's draft area shows.
  virtual bool ShowDraft(bool textShown, const std::optional<DraftLine>& line) = 0;
  // Places the window again on its screen, so that a taller or shorter capsule keeps to the bottom.
  virtual void KeepAtBottom() = 0;
  // The draft as chips just above the shown HUD, in the appearance's chip colours.
  virtual void ShowChips(const std::optional<DraftLine>& line, const HudAppearance& appearance) = 0;
  virtual void HideChips() = 0;
};

// One history record written after a dictation.
struct DictationHistoryEntry {
  QString Id;
  QString Source;
  QString Text;
  std::optional<QString> Outcome;
  std::optional<QString> Translation;
  std::optional<QString> Language;
  bool operator==(const DictationHistoryEntry&) const = default;
};

// One dictation for the usage counters.
struct DictatedUsage {
  bool TranslationSucceeded = false;
  double RecordedSeconds = 0;
  std::int64_t Characters = 0;
  double Latency = 0;
  QString Action;
  QString SpeechLanguage;
  QString Preset;
  bool TimedOut = false;
  QString TargetLanguage;
  QString Model;
  StageDurations Stages;
  bool operator==(const DictatedUsage&) const = default;
};

// Keeps the capsule HUD in step with the dictation session: captions, the listening indicator, the
// inserted-word count, flashed messages, start and stop sounds and why a dictation failed; after
// each insertion it writes the history record, counts the dictation and keeps it for a report.
// Driven by the session's events and its own 50 ms timer, on the UI thread.
class DictationFeedback : public QObject {
  Q_OBJECT

 public:
  using State = DictationSession::State;
  static constexpr int TimerIntervalMs = 50;
  static inline const QString DictationSource = QStringLiteral("history.source.dictation");
  static inline const QString SecretarySource = QStringLiteral("history.source.secretary");

  // What the feedback reads of the session and of the shell around it, and where it writes.
  struct Hooks {
    std::function<State()> SessionState;
    std::function<CoreBridge::PressMode()> PressMode;
    std::function<bool()> Translating;
    std::function<std::int64_t()> InsertedCount;
    std::function<QString()> FailureKind;
    // The tick clock in milliseconds.
    std::function<std::int64_t()> Now;
    // Subtitles or a meeting run and own the HUD.
    std::function<bool()> OtherRunShowing;
    std::function<bool()> SecretaryRuns;
    std::function<bool()> SecretaryHasTarget;
    // The secretary pause control and choices, on a change of the look.
    std::function<void()> ShowSecretaryControls;
    std::function<QString()> PasteLastLabel;
    // The interface key of a recognition failure's message, "" for none.
    std::function<QString(const QString& kind)> FailureMessageKey;
    std::function<void(const QString& sound)> PlaySound;
    std::function<QString()> ReadSettings;
    std::function<void(const QString& settings)> SaveSettings;
    // An open settings window hears of a field changed here.
    std::function<void(const QString& key, double value)> SettingsFieldChanged;
    std::function<bool()> ReportConsent;
    std::function<void(const QString& recognized, const std::optional<QString>& translation,
                       const std::optional<QString>& target)>
        KeepForReport;
    // Answers the record's id.
    std::function<QString(const DictationHistoryEntry&)> AddHistory;
    std::function<void(const DictatedUsage&)> CountDictation;
    // The usage label of the recognition model in a folder; the session asks it when it opens one.
    std::function<QString(const QString& folder)> ModelLabel;
    // The usage context of a new run, and where its failures are counted.
    std::function<std::optional<UsageOptions>()> UsageOptionsOfRun;
    std::function<void(const QString& kind, const QString& speechLanguage, const QString& preset)> UsageFailed;
    // The outcome of the secretary run being remembered, none when nothing went in.
    std::function<std::optional<QString>()> SecretaryOutcome;
    std::function<std::int64_t()> UnixSeconds;
    // The live draft: the run's latest draft, the process of the foreground window (0 for none or
    // this program), the speech clock in milliseconds, whether motion is reduced, and the role the
    // dictation was started for.
    std::function<std::optional<LiveDraftSnapshot>()> LiveDraftOfRun;
    std::function<std::int64_t()> ForegroundProcess;
    std::function<double()> SpeechClock;
    std::function<bool()> MotionReduced;
    std::function<QString()> DictationRole;
    // The previous run's translation notice leaves the HUD; none keeps it.
    std::function<void()> ForgetTranslationNotice;
    // Where a flashed message goes while subtitles or a meeting own the HUD and keep it hidden;
    // none drops it.
    std::function<void(const QString& text)> FlashElsewhere;
    // The secretary run being remembered as heard, and the language its pieces went into; none
    // when it translated none.
    std::function<std::optional<std::pair<QString, QString>>()> SecretaryTranslation;
  };

  DictationFeedback(SharedStrings strings, std::shared_ptr<FeedbackHud> hud, Hooks hooks, QObject* parent = nullptr);

  // The running program's feedback over its session, its stores, the shell's features and its
  // dictation role, attached to the session; an open settings window hears of the numbers it saves,
  // and `flashElsewhere` shows what is flashed while another run hides the HUD.
  // History records go to "transcripts.json" and counts to the features' usage counters, with the
  // run's usage options; plain dictations are kept in `keeper` for a later dictation report.
  static std::unique_ptr<DictationFeedback> ForProgram(DictationSession& session, const ShellFeatures& features,
                                                       SharedStrings strings, std::shared_ptr<FeedbackHud> hud,
                                                       std::function<QString()> dictationRole,
                                                       std::function<std::optional<UsageOptions>()> usageOptions,
                                                       std::function<void(const QString& key, double value)> settingsFieldChanged,
                                                       std::shared_ptr<LastDictationKeeper> keeper,
                                                       std::function<void(const QString& text)> flashElsewhere);

  // Wires the session's events and hooks to this feedback.
  void Attach(DictationSession& session);

  void ShowState(State state);
  void Update();
  void Flash(const QString& text, std::int64_t milliseconds);
  // The user closed the capsule: it stays hidden until the session's next state or message.
  void Dismiss();
  // The HUD was made anew while shown: what it showed is shown on it again.
  void ShowAgain();
  void SayWhyNoDictation(State state);
  void SoundForSession(State state);
  void OnFirstSound();
  void OnMicrophoneChecked(const CoreBridge::QuietMicVerdict& verdict);
  void OnHudMessage(const QString& key);
  // The HUD's mode chooser, after the session switched to `mode`.
  void ShowChosenMode(const QString& mode);
  // The session's completion hook: the returned action takes the core's word on the insertion.
  DictationSession::CompletionSink PrepareCompletion(const QString& text, const InsertionDetails& details);
  // The history hook for records without insertion details.
  void Remember(const QString& text);
  void RememberHudWidth(double width);
  // From every HUD update while recording: begins the run's live draft once its press mode settled,
  // watches its target and shows the revealed line.
  void PumpLiveDraft();
  void EndLiveDraft(const QString& reason);
  // The text elements (grapheme clusters) of a text, as the usage counters count them.
  static std::int64_t TextElements(const QString& text);

  // The run's microphone, which the HUD names; none until the run has opened one.
  void SetMicrophone(std::optional<MicrophoneInfo> microphone) { microphone_ = std::move(microphone); }
  const std::optional<MicrophoneInfo>& Microphone() const { return microphone_; }
  void SetHistorySource(const QString& source) { historySource_ = source; }
  const QString& HistorySource() const { return historySource_; }
  const QTimer& Timer() const { return timer_; }
  const QString& LastHistoryId() const { return lastHistoryId_; }
  // Another feature's history entry (a subtitles session) became the newest one.
  void SetLastHistoryId(const QString& id) { lastHistoryId_ = id; }
  std::int64_t LastOtherTextLength() const { return lastOtherTextLength_; }
  const DictationLiveDraft& LiveDraft() const { return liveDraft_; }

 private:
  struct Look {
    State SessionState = State::Idle;
    bool Preparing = false;
    bool Secretary = false;
    bool Translating = false;
    bool operator==(const Look&) const = default;
  };
  struct TrackedMode {
    CoreBridge::PressMode Mode = CoreBridge::PressMode::Undecided;
    bool Translating = false;
    bool operator==(const TrackedMode&) const = default;
  };

  void HideHud();
  QString CaptionKey(State state, bool preparing, bool waiting) const;
  void BeginAppearance();
  void ApplySessionAppearance();
  HudAppearance AppearanceInForce() const;
  void ShowLiveDraft(const std::optional<DraftLine>& line);
  // Tells the session when the live draft began or ended since `wasRunning`: its run's predicates
  // follow the live-draft wish.
  void LiveDraftMayHaveChanged(bool wasRunning);
  void TrackPressMode();
  QString SettingsOrDefaults() const;
  void WriteHistory(const DictationHistoryEntry& entry);

  SharedStrings strings_;
  std::shared_ptr<FeedbackHud> hud_;
  Hooks hooks_;
  QTimer timer_;
  DictationHudState hudState_;
  std::optional<MicrophoneInfo> microphone_;
  std::optional<QString> lastCaption_;
  bool dismissed_ = false;
  std::optional<Look> look_;
  std::optional<TrackedMode> trackedMode_;
  std::optional<HudAppearance> applied_;
  HudAppearanceSession held_;
  double hudWidth_ = 0;
  State lastSoundState_ = State::Idle;
  QString historySource_ = DictationSource;
  QString lastHistoryId_;
  std::int64_t lastOtherTextLength_ = 0;
  DictationLiveDraft liveDraft_;
  std::function<void()> liveDraftChanged_;
  DraftReveal reveal_;
  bool draftBegun_ = false;
  std::optional<std::int64_t> lastWatch_;
  bool draftAreaShown_ = false;
};
