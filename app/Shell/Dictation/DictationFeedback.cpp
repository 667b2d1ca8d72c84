/*
 * Drives the dictation HUD from two sides: the session's signals report what happened, and a timer
 * repeats Update, which reads the present state through the hooks and brings caption, look and
 * live draft up to date. Remembered values keep unchanged captions and looks from being sent
 * again. The appearance is held from warm-up until the session is idle, so a settings change does
 * not restyle a running dictation. History and usage take a separate path: PrepareCompletion
 * returns an action that the session runs once the insertion has an outcome.
 */
#include "Shell/Dictation/DictationFeedback.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "Foundation/AppLog.h"
#include "Foundation/UsageMetrics.h"
#include "Hud/HudControlGroups.h"
#include "Speech/FailureTypeName.h"

namespace {

constexpr std::int64_t MessageMs = 4000;
constexpr std::int64_t QuietMicrophoneMs = 6000;
constexpr std::int64_t WatchMs = 1000;

}  // namespace

DictationFeedback::DictationFeedback(SharedStrings strings, std::shared_ptr<FeedbackHud> hud, Hooks hooks, QObject* parent)
    : QObject(parent),
      strings_(std::move(strings)),
      hud_(std::move(hud)),
      hooks_(std::move(hooks)),
      liveDraft_([](const QString& line) { AppLog::Note(line); }) {
  // The timer is just configured here; the start of a run and a flashed message start it, and
  // Update stops it when there is nothing to show.
  timer_.setInterval(TimerIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &DictationFeedback::Update);
}

// The functions placed on the session capture this object, and `liveDraftChanged_` keeps a
// reference to the session, so neither side may call them after the other is gone.
void DictationFeedback::Attach(DictationSession& session) {
  connect(&session, &DictationSession::Changed, this, [this](DictationSession::State state) {
    // The order matters at Idle: ShowState hides the HUD and stops the timer, and the failure
    // message then shows the HUD and starts the timer again. The other way round, the message
    // would be hidden at once.
    ShowState(state);
    SayWhyNoDictation(state);
  });
  connect(&session, &DictationSession::FirstSound, this, &DictationFeedback::OnFirstSound);
  connect(&session, &DictationSession::MicrophoneChecked, this, &DictationFeedback::OnMicrophoneChecked);
  connect(&session, &DictationSession::HudMessage, this, &DictationFeedback::OnHudMessage);
  connect(&session, &DictationSession::UsageFailed, this,
          [this](const QString& kind, const QString& speechLanguage, const QString& preset) {
            hooks_.UsageFailed(kind, speechLanguage, preset);
          });
  session.PasteLast = [this] { return !hooks_.PasteLastLabel().isEmpty(); };
  session.CompletionSinkFunction = [this](const QString& text, const InsertionDetails& details) {
    return PrepareCompletion(text, details);
  };
  session.UsageOptionsFunction = [this] { return hooks_.UsageOptionsOfRun(); };
  session.UsageModelName = hooks_.ModelLabel;
  // Subtitles and meetings read the draft too.
  session.LiveDraftWish = [this] { return liveDraft_.Running() || hooks_.OtherRunShowing(); };
  liveDraftChanged_ = [&session] { session.MirrorModes(); };
}

void DictationFeedback::ShowState(State state) {
  dismissed_ = false;
  if (state == State::WarmingUp) {
    microphone_.reset();
    // With these emptied, the next Update sends the caption and the look even when they equal
    // those of the previous run.
    lastCaption_.reset();
    look_.reset();
    hudState_.Message.reset();
    hudState_.Ready = false;
    if (hooks_.ForgetTranslationNotice) hooks_.ForgetTranslationNotice();
    BeginAppearance();
    EndLiveDraft(QStringLiteral("сброс"));
    draftBegun_ = false;
    // The update below shows the window again with the new look.
    HideHud();
    timer_.start();
  }
  // Recording is left out on purpose of order: its sound belongs to OnFirstSound, when the
  // microphone has delivered something and not when the state changes.
  if (state == State::Idle || state == State::Finishing) SoundForSession(state);
  if (state == State::Finishing) {
    EndLiveDraft(QStringLiteral("стоп"));
    if (hud_->Exists()) hud_->ShowLevel(0);
  }
  if (state != State::Idle) {
    Update();
    return;
  }
  historySource_ = DictationSource;
  EndLiveDraft(QStringLiteral("отмена"));
  // Releases the appearance held for the run. A message shown while idle then follows the current
  // settings, and ApplySessionAppearance reads the width anew each time.
  held_ = {};
  HideHud();
  timer_.stop();
}

// Another run on screen, an idle session without a message, and a dismissed HUD each hide the
// window and stop the timer. Otherwise the pass goes on, and a current message takes the place of
// the state's caption. Flashing in Idle works because the message alone keeps the timer going
// until it has run out.
void DictationFeedback::Update() {
  if (hooks_.OtherRunShowing()) {
    HideHud();
    timer_.stop();
    return;
  }
  const std::optional<QString> message = hudState_.CurrentMessage(hooks_.Now());
  const State state = hooks_.SessionState();
  if ((state == State::Idle && !message) || dismissed_) {
    HideHud();
    timer_.stop();
    return;
  }
  if (!hud_->Exists()) hud_->Make();

  // `Ready` turns true at the first sound, so a session already in Recording still counts as
  // preparing until then.
  const bool preparing = (state == State::WarmingUp || state == State::Recording) && !hudState_.Ready;
  const bool waiting = preparing && microphone_ && microphone_->IsBluetooth;
  // The key stays empty for a message, so its text is not treated as a mode name below.
  const QString key = message ? QString() : CaptionKey(state, preparing, waiting);
  const QString caption = message ? *message
                          : waiting ? strings_.Current().get_Item(key).arg(microphone_->Name)
                                    : strings_.Current().get_Item(key);
  // Runs before the appearance is applied, so that a width dropped for a new mode is not handed to
  // the HUD again.
  TrackPressMode();
  if (caption != lastCaption_) {
    hud_->ShowCaption(caption, !key.isEmpty() && HudControlGroups::IsModeName(key));
    lastCaption_ = caption;
  }

  const Look look{state, preparing, hooks_.SecretaryRuns(), hooks_.Translating()};
  if (look != look_) {
    look_ = look;
    ApplySessionAppearance();
    hooks_.ShowSecretaryControls();
    // The two flags are listening and busy. Recording before the first sound gives false, true;
    // after it true, false; Finishing gives false, true.
    hud_->ShowIndicator(state == State::Recording && !preparing, state == State::Finishing || preparing);
  }
  hud_->ShowInsertedCount(hooks_.InsertedCount());
  // Covers a HUD that was hidden or newly made while the look stayed the same: the appearance is
  // applied before the window is placed.
  if (!hud_->Visible()) {
    ApplySessionAppearance();
    hud_->ShowPlaced();
  }
  PumpLiveDraft();
}

// The first match wins. A translating secretary run without a target gets `hud.secretaryNoTarget`,
// and with a target `hud.listeningTranslated`, not the secretary's own caption.
QString DictationFeedback::CaptionKey(State state, bool preparing, bool waiting) const {
  if (waiting) return QStringLiteral("hud.waitingForMicrophone");
  if (preparing) return QStringLiteral("hud.preparing");
  if (state == State::Finishing) return QStringLiteral("hud.recognizing");
  const bool secretary = hooks_.SecretaryRuns();
  if (secretary && !hooks_.SecretaryHasTarget()) return QStringLiteral("hud.secretaryNoTarget");
  if (hooks_.Translating()) return QStringLiteral("hud.listeningTranslated");
  if (secretary) return QStringLiteral("hud.listeningSecretary");
  return QStringLiteral("hud.listening");
}

void DictationFeedback::HideHud() {
  if (hud_->Exists()) hud_->Hide();
}

void DictationFeedback::ShowChosenMode(const QString& mode) {
  if (hooks_.PressMode() == CoreBridge::PressMode::Secretary) {
    // Going through ShowState also lifts an earlier dismissal, which Update alone would not do.
    ShowState(hooks_.SessionState());
  } else if (hud_->Exists()) {
    hud_->ShowMode(mode);
  }
}

void DictationFeedback::Flash(const QString& text, std::int64_t milliseconds) {
  // The HUD stays hidden while another run shows: a message flashed on it would never be seen.
  if (hooks_.OtherRunShowing() && hooks_.FlashElsewhere) {
    hooks_.FlashElsewhere(text);
    return;
  }
  dismissed_ = false;
  hudState_.Flash(text, hooks_.Now(), milliseconds);
  // The timer may be stopped in Idle; without it no later pass would take the message down.
  timer_.start();
  Update();
}

void DictationFeedback::Dismiss() {
  hudState_.Message.reset();
  dismissed_ = true;
  // Update sees the flag and hides the HUD even in the middle of a recording. The next state
  // change or flashed message lifts the dismissal.
  Update();
}

// Forgets what the HUD was last given, so that everything is sent again although nothing has
// changed.
void DictationFeedback::ShowAgain() {
  lastCaption_.reset();
  look_.reset();
  applied_.reset();
  draftAreaShown_ = false;
  Update();
  // The draft is sent separately, because PumpLiveDraft draws it just when the text or its reveal
  // has changed.
  ShowLiveDraft(reveal_.Current(static_cast<std::int64_t>(hooks_.SpeechClock())).Line);
}

void DictationFeedback::SayWhyNoDictation(State state) {
  if (state != State::Idle) return;
  // This runs from a signal handler, so a standard exception from the hooks ends in the log and
  // does not pass through Qt.
  try {
    const QString kind = hooks_.FailureKind();
    if (kind.isEmpty()) return;
    const QString key = hooks_.FailureMessageKey(kind);
    if (!key.isEmpty()) Flash(strings_.Current().get_Item(key), MessageMs);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("надиктовка: ") + AppLog::Loggable(failure));
  }
}

std::int64_t DictationFeedback::TextElements(const QString& text) { return UsageMetrics::TextElements(text); }

// Settings that cannot be read become an empty object, so readers find their keys absent and use
// their defaults. RememberHudWidth must not use this before saving.
QString DictationFeedback::SettingsOrDefaults() const {
  try {
    return hooks_.ReadSettings();
  } catch (const std::exception&) {
    return QStringLiteral("{}");
  }
}

void DictationFeedback::SoundForSession(State state) {
  const State previous = lastSoundState_;
  // Recording to Finishing plays the stop sound, and the following Idle is silent because neither
  // state is Recording. A run cancelled before its first sound is silent too, as Recording was
  // never remembered for it.
  lastSoundState_ = state;
  // Sounds mark the way into recording and the way out of it.
  if ((previous == State::Recording) == (state == State::Recording)) return;
  const char* key = state == State::Recording ? "soundForPlainDictation" : "stopSoundForPlainDictation";
  // The last argument turns parse exceptions off: broken JSON gives a value that is not an object,
  // and the sound stays "none".
  const nlohmann::json settings = nlohmann::json::parse(SettingsOrDefaults().toStdString(), nullptr, false);
  QString sound = QStringLiteral("none");
  if (settings.is_object() && settings.contains(key) && settings.at(key).is_string()) {
    sound = QString::fromStdString(settings.at(key).get<std::string>());
  }
  hooks_.PlaySound(sound);
}

void DictationFeedback::OnFirstSound() {
  hudState_.Ready = true;
  liveDraft_.SpeechStarted(hooks_.SpeechClock());
  SoundForSession(State::Recording);
  Update();
}

void DictationFeedback::OnMicrophoneChecked(const CoreBridge::QuietMicVerdict& verdict) {
  if (!verdict.Quiet) return;
  const QString name = microphone_ ? microphone_->Name : strings_.Current().get_Item(QStringLiteral("hud.quietMicrophoneUnknown"));
  QString text;
  if (microphone_ && microphone_->Volume) {
    // The volume is a fraction: 0.256 becomes 25.6 and is shown as 26.
    text = strings_.Current().get_Item(QStringLiteral("hud.quietMicrophone"))
               .arg(name, QString::number(std::lround(*microphone_->Volume * 100)));
    // QString::arg does not treat a doubled percent sign as an escape, so it is reduced by hand
    // after the substitution.
    text.replace(QStringLiteral("%%"), QStringLiteral("%"));
  } else {
    text = strings_.Current().get_Item(QStringLiteral("hud.quietMicrophoneNoVolume")).arg(name);
  }
  Flash(text, QuietMicrophoneMs);
}

void DictationFeedback::OnHudMessage(const QString& key) {
  QString text = strings_.Current().get_Item(key);
  // This message alone is given an argument, the label of the paste-last shortcut.
  if (key == QLatin1String("hud.insertNoField")) text = text.arg(hooks_.PasteLastLabel());
  Flash(text, MessageMs);
}

void DictationFeedback::BeginAppearance() {
  // One reading of the settings feeds both values, so the appearance and the width match each
  // other.
  const QString settings = SettingsOrDefaults();
  held_ = {true, HudAppearance::FromSettings(settings)};
  hudWidth_ = HudAppearance::PreferredWidth(settings);
}

void DictationFeedback::ApplySessionAppearance() {
  if (!hud_->Exists()) return;
  if (!held_.IsHeld()) hudWidth_ = HudAppearance::PreferredWidth(SettingsOrDefaults());
  const HudAppearance appearance = AppearanceInForce();
  // A remembered width belongs to the old geometry and is dropped when the geometry changes. The
  // comparison needs the previous `applied_`, so that is replaced afterwards.
  if (applied_ && HudAppearance::ChangesGeometry(*applied_, appearance) && hudWidth_ > 0) RememberHudWidth(0);
  applied_ = appearance;
  hud_->ApplyAppearance(appearance, hudWidth_);
}

HudAppearance DictationFeedback::AppearanceInForce() const {
  return held_.Current([this] { return SettingsOrDefaults(); });
}

void DictationFeedback::TrackPressMode() {
  const TrackedMode current{hooks_.PressMode(), hooks_.Translating()};
  // An undecided press is not remembered. HoldToTalk, Undecided, HoldToTalk keeps the width, while
  // HoldToTalk, Undecided, Secretary drops it; a change in translating drops it as well.
  if (current.Mode == CoreBridge::PressMode::Undecided) return;
  // A width held for one kind of dictation does not fit another.
  if (trackedMode_ && *trackedMode_ != current && hudWidth_ > 0) {
    RememberHudWidth(0);
    if (hud_->Exists()) hud_->ClearHeldWidth();
  }
  trackedMode_ = current;
}

void DictationFeedback::RememberHudWidth(double width) {
  // Takes effect in memory first, and the field's change is announced even when saving failed, so
  // the running program uses the new width either way.
  hudWidth_ = width;
  try {
    // Reads with the hook that may throw: a failed read then skips the save, where an empty
    // fallback would overwrite the stored settings with little more than the width.
    hooks_.SaveSettings(HudAppearanceEdit::Apply(hooks_.ReadSettings(), QStringLiteral("hudWidth"), width));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("ширина панели не записалась: ") + AppLog::Loggable(failure));
  }
  hooks_.SettingsFieldChanged(QStringLiteral("hudWidth"), width);
}

DictationSession::CompletionSink DictationFeedback::PrepareCompletion(const QString& text,
                                                                      const InsertionDetails& details) {
  const std::optional<UsageOptions>& options = details.Options;
  const QString target = options && !options->Target.isEmpty() ? options->Target : QStringLiteral("en");
  const QString id = QString::number(hooks_.UnixSeconds());
  // After a successful translation `text` is the translated wording, and the words as heard are in
  // `details.Recognized`.
  const std::optional<QString> translation = details.TranslationSucceeded ? std::optional<QString>(text) : std::nullopt;
  const bool prompt = options && options->Action == QLatin1String("promptDictation");
  // Kept before the outcome of the insertion is known, and just with consent; prompt dictations
  // are left out.
  if (!prompt && hooks_.ReportConsent()) {
    hooks_.KeepForReport(details.Recognized, translation,
                         details.Translating && options ? std::optional<QString>(options->Target) : std::nullopt);
  }
  // The action runs later, in the session's continuation: it keeps what it needs by value.
  return [addHistory = hooks_.AddHistory, count = hooks_.CountDictation, text, details,
          target, id, translation, prompt](const CoreBridge::InsertionFeedback& answer) {
    // Without an outcome the run enters neither the history nor the usage count.
    if (!answer.Outcome) return;
    if (!prompt) {
      try {
        // A successful translation stores the recognized words with the translation and its
        // target. A failed one stores the recognized words alone, and a plain dictation stores
        // `text`.
        addHistory({id, DictationSource, details.Translating ? details.Recognized : text, answer.Outcome, translation,
                    translation ? std::optional<QString>(target) : std::nullopt});
      } catch (const std::exception& failure) {
        AppLog::Note(QStringLiteral("история не записалась: ") + FailureTypeName(failure));
      }
    }
    if (!details.Options) return;
    const UsageOptions& options = *details.Options;
    // Reached by prompt dictations too, and after a history write that failed with a standard
    // exception. Without a session the duration counts as 0.
    count({details.TranslationSucceeded, details.Session ? details.Session->Seconds() : 0, TextElements(text),
           details.Latency, options.Action, UsageMetrics::SpeechLanguage(details.Recognized, options.SpeechLanguages),
           options.Preset, details.TimedOut, target, details.Session ? details.Session->ModelName : QString(),
           details.Stages});
  };
}

void DictationFeedback::Remember(const QString& text) {
  QString written = text;
  std::optional<std::pair<QString, QString>> translation;
  if (historySource_ == SecretarySource) {
    const std::optional<QString> outcome = hooks_.SecretaryOutcome();
    if (!outcome) {
      AppLog::Note(QStringLiteral("секретарь: в историю не пишем — речи не было или ни одного куска не вставлено"));
      return;
    }
    // Any other outcome still gets a history entry, but with empty text and no translation.
    if (*outcome != QLatin1String("pasted") && *outcome != QLatin1String("clipboardOnly")) written.clear();
    // A translated run is kept as a translated dictation is: the words as heard, and what went in.
    if (!written.isEmpty() && hooks_.SecretaryTranslation) translation = hooks_.SecretaryTranslation();
  }
  try {
    lastHistoryId_ = hooks_.AddHistory({QString::number(hooks_.UnixSeconds()), historySource_,
                                        translation ? translation->first : written, std::nullopt,
                                        translation ? std::optional(written) : std::nullopt,
                                        translation ? std::optional(translation->second) : std::nullopt});
    if (historySource_ != DictationSource) lastOtherTextLength_ = written.length();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("история не записалась: ") + FailureTypeName(failure) + QStringLiteral(": ") +
                 AppLog::Loggable(failure));
  }
}

void DictationFeedback::PumpLiveDraft() {
  if (hooks_.SessionState() != State::Recording) return;
  const CoreBridge::PressMode mode = hooks_.PressMode();
  // Taken before Begin and Watch, since either may start or stop the draft; the difference is
  // reported once after both.
  const bool wasRunning = liveDraft_.Running();
  // The presentation and the target hold from the moment the press became a hold or a toggle.
  if (!draftBegun_ && mode != CoreBridge::PressMode::Undecided) {
    // Raised whatever Begin decides and lowered at the next warm-up, so each run makes one
    // attempt.
    draftBegun_ = true;
    const QString settings = SettingsOrDefaults();
    liveDraft_.Begin({AppearanceInForce().DraftPresentation, hooks_.ForegroundProcess(),
                      DictationLiveDraft::LiveTextEnabled(settings), hooks_.DictationRole() == QLatin1String("promptDictation")});
  }
  const std::int64_t tick = hooks_.Now();
  // Limits the reading of the foreground process and the settings to once per WatchMs: after a
  // watch at 5000, a pass at 5999 skips and one at 6000 watches. Without an earlier watch it
  // happens at once.
  if (liveDraft_.Running() && (!lastWatch_ || tick - *lastWatch_ >= WatchMs)) {
    lastWatch_ = tick;
    liveDraft_.Watch(hooks_.ForegroundProcess(), DictationLiveDraft::LiveTextEnabled(SettingsOrDefaults()));
  }
  LiveDraftMayHaveChanged(wasRunning);
  const double t = hooks_.SpeechClock();
  const auto now = static_cast<std::int64_t>(t);
  const DictationLiveDraft::Shown taken =
      liveDraft_.Take(hooks_.LiveDraftOfRun(), mode == CoreBridge::PressMode::HoldToTalk, t);
  if (taken.Changed) {
    // A draft that is no longer visible is offered as no line, which withdraws the text shown
    // before.
    const std::optional<DraftLine> line = taken.Visible ? std::optional(DraftLine{taken.Line, taken.Tail}) : std::nullopt;
    reveal_.Offer(line, now, hooks_.MotionReduced());
  }
  const DraftReveal::Shown revealed = reveal_.Current(now);
  // The reveal can move on between two drafts, so a pass without new text may still have something
  // to draw.
  if (taken.Changed || revealed.Changed) ShowLiveDraft(revealed.Line);
}

// A normal stop comes here twice, at Finishing and again at Idle. The change is reported only when
// ending altered the running state, and the forgotten watch time lets the next run check at once.
void DictationFeedback::EndLiveDraft(const QString& reason) {
  const bool wasRunning = liveDraft_.Running();
  liveDraft_.End(reason);
  LiveDraftMayHaveChanged(wasRunning);
  lastWatch_.reset();
  reveal_.Offer(std::nullopt, 0, false);
  ShowLiveDraft(reveal_.Current(0).Line);
}

void DictationFeedback::LiveDraftMayHaveChanged(bool wasRunning) {
  // The callback is empty until Attach has set it.
  if (liveDraft_.Running() != wasRunning && liveDraftChanged_) liveDraftChanged_();
}

void DictationFeedback::ShowLiveDraft(const std::optional<DraftLine>& line) {
  const bool shown = !HudDraftLine::IsHidden(line);
  const bool chips = shown && liveDraft_.Presentation() == QLatin1String("chips");
  const bool area = hud_->ShowDraft(shown, line);
  // The draft area appearing or disappearing calls for placing the HUD at the bottom again; a new
  // line in an area already shown does not.
  if (area != draftAreaShown_) {
    draftAreaShown_ = area;
    hud_->KeepAtBottom();
  }
  // A hidden line and a presentation other than "chips" both remove the chips. While the HUD
  // itself is not visible, no new chips are shown.
  if (!chips) {
    hud_->HideChips();
  } else if (hud_->Visible()) {
    hud_->ShowChips(line, AppearanceInForce());
  }
}
