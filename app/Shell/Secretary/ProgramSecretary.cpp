/*
 * Runs a secretary dictation from its start to its counted end. Starting builds a reader, an
 * inserter and a run over them, hooks the run to the session and makes it current; pieces then
 * pass through clean-up and optional translation on their way to the field. A stop clears the
 * current run at once, while the session's finish may still be awaiting it, so ownership is shared
 * between current_, the usage_ table and local copies. Counting usage removes the table entry, and
 * Retire delays the last release until the run's own events are over.
 */
#include "Shell/Secretary/ProgramSecretary.h"

#include <nlohmann/json.hpp>

#include "Dictation/SecretaryRun.h"
#include "Dictation/UsageSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/CoreBridge/LiveDictationText.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/UsageMetrics.h"
#include "Hud/DictationHudView.h"
#include "Hud/HudLanguageChips.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"

namespace {

constexpr std::int64_t InsertionMessageMs = 4000;
const QString PauseKey = QStringLiteral("vadSilenceForSecretarySeconds");

}  // namespace

void DictationSessionSecretary::BeginUntranslated() {
  session_.Translating = false;
  session_.Review = nullptr;
}

void DictationSessionSecretary::AttachSecretary(Finish finish, std::function<void()> aborted) {
  session_.AttachSecretary(std::move(finish), std::move(aborted));
}

std::shared_ptr<UsageSession> DictationSessionSecretary::Usage() const { return session_.CurrentContext().Usage; }

// The member order matters: the inserter is built over a raw pointer to the reader and the run
// over one to the inserter. Members are destroyed in reverse, so the run goes first and the reader
// last.
struct ProgramSecretary::Running {
  std::unique_ptr<UiaTextReader> Reader;
  std::unique_ptr<WindowsTextInserter> Inserter;
  std::unique_ptr<SecretaryRun> Run;
  // Set once at the start, from whether a target element was captured then; a later change of
  // focus does not alter it.
  bool Targeted = false;
  // The language the run translated its pieces into; none while it translated none.
  std::optional<QString> TranslatedTo;
};

ProgramSecretary::ProgramSecretary(SharedStrings texts, Wiring wiring, QObject* parent)
    : QObject(parent), texts_(std::move(texts)), with_(std::move(wiring)) {
  if (!with_.Session) throw std::invalid_argument("session");
  if (with_.Answers == nullptr) throw std::invalid_argument("answers");
  if (!with_.ReadSettings) with_.ReadSettings = [] { return DictationSettingsStore().Load(); };
  if (!with_.SaveSettings) with_.SaveSettings = [](const QString& text) { DictationSettingsStore().Save(text); };
}

ProgramSecretary::~ProgramSecretary() {
  if (current_) current_->Run->Cancel();
}

SecretaryRun* ProgramSecretary::Run() const { return current_ ? current_->Run.get() : nullptr; }

bool ProgramSecretary::HasTarget() const { return current_ && current_->Targeted; }

void ProgramSecretary::Pump() {
  if (current_) current_->Run->Pump();
}

void ProgramSecretary::Cancel() {
  if (current_) current_->Run->Cancel();
}

int ProgramSecretary::PiecesSent() const { return current_ ? current_->Run->PieceCount() : lastPieces_; }

// Changes current_ and exists_ together; exists_ is the atomic copy that other threads may read.
// The outgoing run's piece count is saved before its pointer is replaced, so PiecesSent still
// answers between runs.
void ProgramSecretary::SetCurrent(std::shared_ptr<Running> running) {
  if (current_) lastPieces_ = current_->Run->PieceCount();
  current_ = std::move(running);
  exists_ = current_ != nullptr;
}

void ProgramSecretary::ShowControls() {
  if (DictationHudView* view = with_.HudView()) {
    const std::optional<double> pause = with_.Answers->PanelPause();
    view->ShowPause({pause.has_value(), pause.value_or(0)});
  }
  ShowSecretaryChoices();
}

void ProgramSecretary::EndWithSession() {
  // This copy keeps the run alive through the steps below: SetCurrent drops one owner and the
  // usage report drops the one in usage_.
  std::shared_ptr<Running> running = current_;
  if (!running) return;
  SetCurrent(nullptr);
  ReportSecretaryUsage(running->Run.get(), with_.Session->SecretaryText());
  Retire(std::move(running));
}

void ProgramSecretary::StartSecretaryPipeline() {
  SecretarySession& session = *with_.Session;
  with_.SetHistorySource(DictationFeedback::SecretarySource);
  // A secretary dictation always begins untranslated, also from the translated dictation's keys;
  // the HUD's mode chooser switches it.
  session.BeginUntranslated();

  auto running = std::make_shared<Running>();
  running->Reader = std::make_unique<UiaTextReader>();
  UiaTextReader* reader = running->Reader.get();
  // With no captured memory there is no initial element either, and the run is still built, only
  // untargeted. The element is copied out here because the memory itself is moved into the run
  // below.
  std::optional<InstantTargetMemory> memory = InstantTargetMemory::Capture(reader);
  std::shared_ptr<UiaTextReader::UiaTarget> initial = memory ? memory->Element : nullptr;
  running->Targeted = initial != nullptr;
  WindowsTextInserter::Collaborators inserting;
  inserting.PasteDelay = [answers = with_.Answers] { return answers->PasteDelay(); };
  running->Inserter = std::make_unique<WindowsTextInserter>(reader, std::move(inserting));
  running->Inserter->ClipboardNotGivenBack = [this] {
    with_.FlashMessage(texts_.Current().get_Item(QStringLiteral("hud.clipboardNotGivenBack")), InsertionMessageMs);
  };

  SecretaryRun::Collaborators with;
  with.TextSource = [&session] { return session.SecretaryText(); };
  with.CurrentTarget = [reader] { return reader->FocusedTarget(); };
  running->Run = std::make_unique<SecretaryRun>(
      running->Inserter.get(), initial, [](const QString& line) { AppLog::Note(line); }, std::move(memory), with);
  SecretaryRun* run = running->Run.get();
  // The clean-up comes first and the signature removal last, so the latter also sees what voice
  // commands and term substitution produced.
  run->PreparePiece = [this](const QString& piece) {
    return CoreBridge::WithoutForeignSignatures(SecretaryPiece(piece));
  };
  run->TranslatePiece = [this, run](QString piece) { return TranslateSecretaryPiece(std::move(piece), run); };
  // Cancelling the run also disposes its reader, while the reader object itself stays owned by
  // Running until the release.
  run->OnCancel = [reader] { reader->Dispose(); };

  connect(run, &SecretaryRun::TargetGone, this, [this] { StopSecretary(QStringLiteral("targetGone")); });
  connect(run, &SecretaryRun::InsertionOutcome, this, [this, run](const QString& kind) {
    with_.ExternalInsertHappened();
    OnInsertionOutcome(run, kind);
  });

  // The reason assumed when the session finishes without StopSecretary having named another;
  // SecretaryFinish reads it for the outcome.
  stopReason_ = QStringLiteral("secondPress");
  // Becomes current before Retune below, because the settings answers are wired to ask Exists()
  // whether a secretary run is on.
  SetCurrent(running);
  // This entry is an owner as well as a usage record. When StopSecretary clears current_ while the
  // session is still finishing, it keeps the run alive, so the weak pointer given to the session
  // can still be locked.
  usage_.insert(run, {running, session.Usage()});
  outcome_.reset();
  lastTranslation_.reset();

  // Weak, so that callbacks left in the session neither prolong a run's life nor finish one that
  // has been let go.
  std::weak_ptr<Running> weak = running;
  session.AttachSecretary(
      [this, weak](const QString& text) { return SecretaryFinish(weak, text); },
      [this, weak] {
        if (std::shared_ptr<Running> aborted = weak.lock()) {
          ReportSecretaryUsage(aborted->Run.get(), std::nullopt);
          Retire(aborted);
        }
      });
  // The secretary pause ends a phrase while the run exists.
  session.Retune(with_.Answers->Silence());
  with_.ShowFeedbackState(session.CurrentState());
  // Pumped last, when the piece hooks, signal connections and session callbacks are all in place.
  run->Pump();
}

void ProgramSecretary::OnInsertionOutcome(const SecretaryRun* run, const QString& kind) {
  // Feedback from a run that was stopped or replaced is dropped, so it cannot flash over a newer
  // run. The pointer is compared, not dereferenced.
  if (Run() != run) return;
  try {
    const QString label = with_.PasteLastLabel();
    const CoreBridge::InsertionFeedback answer = CoreBridge::DictationInsertion(kind, !label.isEmpty());
    if (!answer.HudMessageKey || answer.HudMessageKey->isEmpty()) return;
    // Unlike a plain dictation's, a piece of the run that did not go in is left on the clipboard
    // (SecretaryRun), not kept for the paste-last action: the message says so.
    const QString key = kind == QLatin1String("clipboardOnly") ? QStringLiteral("hud.insertLeftOnClipboard") : *answer.HudMessageKey;
    QString text = texts_.Current().get_Item(key);
    if (key == QLatin1String("hud.insertNoField")) text = text.arg(label);
    with_.FlashMessage(text, InsertionMessageMs);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("секретарь: отзыв о вставке не вышел — ") + AppLog::Loggable(failure));
  }
}

// A coroutine, so both parameters are taken by value: references could dangle once it suspends.
// The result is the text the run inserted, or an empty string when the run is already gone.
QCoro::Task<QString> ProgramSecretary::SecretaryFinish(std::weak_ptr<Running> weak, QString text) {
  // A run already counted and let go has nothing left to finish.
  std::shared_ptr<Running> running = weak.lock();
  if (!running) co_return QString();
  SecretaryRun* run = running->Run.get();
  // A failure is held here so that counting and retiring happen before it reaches the session.
  std::exception_ptr failure;
  try {
    co_await run->FinishAsync(text);
    KeepTranslation(*running);
    // Text the busy clipboard never took is kept for the user as clipboard text is: the history
    // record holds the dictation, and the paste-last action offers it; the user is told so, also
    // when the run has already ended (its window closed).
    const bool undelivered = !run->Undelivered().isEmpty();
    if (undelivered) {
      AppLog::Note(QStringLiteral("секретарь: недоставленный текст остаётся в истории, символов ") +
                   QString::number(run->Undelivered().size()));
      with_.FlashMessage(texts_.Current().get_Item(QStringLiteral("hud.insertClipboardOnly")), InsertionMessageMs);
    }
    // Undelivered text counts as one more clipboard chunk. With three pieces, two inserted, none
    // on the clipboard and some text undelivered, the outcome is asked for with 3, 2 and 1.
    outcome_ = OutcomeOf(stopReason_, *run, run->ClipboardChunks() + (undelivered ? 1 : 0));
  } catch (...) {
    failure = std::current_exception();
  }
  // Finished or failed, the run is counted once and let go.
  ReportSecretaryUsage(run, text);
  Retire(running);
  // During the await StopSecretary may have cleared current_, or another run may have taken its
  // place; that newer run must stay.
  if (current_ == running) SetCurrent(nullptr);
  if (failure) std::rethrow_exception(failure);
  co_return run->InsertedText();
}

void ProgramSecretary::KeepTranslation(const Running& running) {
  // A run that translated nothing leaves lastTranslation_ as it was, which is empty since the
  // start of the pipeline.
  if (running.TranslatedTo) lastTranslation_ = {running.Run->SpokenText(), *running.TranslatedTo};
}

std::optional<QString> ProgramSecretary::OutcomeOf(const QString& reason, const SecretaryRun& run,
                                                   std::int32_t clipboardChunks) {
  return CoreBridge::SecretaryHistoryOutcome(reason, run.PieceCount(), run.InsertedChunks(), clipboardChunks);
}

// Also called by the dictation's final-text hook off the UI thread, so it must not touch the
// current run or other UI-thread state. When clean-up fails the text comes back as spoken: a piece
// is never lost to a failed command or term.
QString ProgramSecretary::SecretaryPiece(const QString& text) {
  if (text.isEmpty()) return text;
  try {
    // The commands run over what was said and the terms come after, as in a held dictation: a
    // term's own text holding a command's word goes in whole.
    const QString piece = with_.Answers->ApplyVoiceCommands(text);
    return with_.Answers->ImprovesDictation() ? with_.SubstituteTerms(piece) : piece;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("секретарь: отделка куска не вышла — ") + AppLog::Loggable(failure));
    return text;
  }
}

QCoro::Task<QString> ProgramSecretary::TranslateSecretaryPiece(QString piece, SecretaryRun* run) {
  if (!with_.Session->Translating()) co_return piece;
  // Target and languages are read before the hop to the thread pool, and the worker gets copies,
  // so it does not reach back into this object.
  const QString target = with_.Choices.StoredTarget();
  // Noted before the result is known, so a failed translation sets it too. If the target changes
  // during a run, the later one stays: a piece into "de" and then one into "fr" leave "fr".
  if (current_ && current_->Run.get() == run) current_->TranslatedTo = target;
  const QStringList languages = with_.Choices.SpokenLanguages();
  SecretaryPieceTranslation::Runner translate = [translator = with_.Translate, piece, target, languages] {
    return OnThreadPool([translator, piece, target, languages]() -> SecretaryPieceTranslation::Result {
      if (!translator) return {QString(), true};
      const auto [text, failure] = translator(piece, target, languages);
      return {text, !failure.isEmpty()};
    });
  };
  // The failure callback can arrive after the pipeline is destroyed, hence the guarded pointer,
  // and after the run has ended, hence the comparison with Run().
  QPointer<ProgramSecretary> self(this);
  std::function<void()> onFailure = [self, run] {
    if (!self || self->Run() != run) return;
    DictationHudView* view = self->with_.HudView();
    if (view == nullptr) return;
    // A notice, not a mode caption: it stays until the caption changes.
    view->StatusIsModeCaption = false;
    view->ShowMarquee(self->texts_.Current().get_Item(QStringLiteral("hud.secretaryTranslationFailed")));
    view->Rebuild();
  };
  const QString translated = co_await translation_.TranslateAsync(piece, translate, onFailure);
  co_return translated;
}

void ProgramSecretary::ShowSecretaryChoices() {
  DictationHudView* view = with_.HudView();
  if (view == nullptr) return;
  const bool secretary = with_.Session->CurrentPressMode() == DictationSession::PressMode::Secretary;
  view->SecretaryModes = secretary;
  view->ShowMode(with_.Session->Translating() ? QStringLiteral("translatedDictation") : QStringLiteral("plainDictation"));
  const ShellHudChoices& choices = with_.Choices;
  const std::vector<HudLanguageChips::Chip> chips = choices.LanguageChips();
  // A secretary press has no style presets, so an empty list and style are passed; the language
  // chips are shown in both modes.
  const QStringList presets = secretary ? QStringList() : choices.ShownPresets();
  const QString style = secretary ? QString() : choices.StoredStyle();
  view->ShowChoices(presets, style, chips, choices.StoredTarget());
}

void ProgramSecretary::StopSecretary(const QString& reason) {
  std::shared_ptr<Running> running = current_;
  if (!running) return;
  // Cleared before anything else, so Exists() turns false at once and a second stop, such as a
  // target loss during the stopping, returns above without effect.
  SetCurrent(nullptr);
  SecretaryRun& run = *running->Run;
  SecretarySession& session = *with_.Session;
  stopReason_ = reason;
  run.LastSpoken = session.SecretaryText();
  try {
    // A provisional outcome with no clipboard chunks counted; it stands when the session is
    // already idle and no finish follows.
    outcome_ = OutcomeOf(reason, run, 0);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("секретарь: исход не определён — ") + AppLog::Loggable(failure));
    outcome_ = QStringLiteral("pasted");
  }
  if (session.CurrentState() != DictationSession::State::Idle) {
    // The finish recomputes the outcome and counts the usage.
    session.RequestStop();
  } else {
    ReportSecretaryUsage(&run, std::nullopt);
    Retire(running);
  }
  AppLog::Note(QStringLiteral("секретарь: сеанс кончен (") + reason + QStringLiteral("), исход ") +
               outcome_.value_or(QStringLiteral("без записи")));
}

void ProgramSecretary::ReportSecretaryUsage(SecretaryRun* run, const std::optional<QString>& text) {
  const auto entry = usage_.constFind(run);
  // A missing entry means the run was counted before, which lets the finish, the abort, the stop
  // and the exit all call this without counting twice.
  if (entry == usage_.cend()) return;
  // The entry holds the run: it stays alive, copied here, while it is counted.
  const auto [held, usage] = *entry;
  usage_.erase(entry);
  QString counted;
  // The first text that is not blank wins: the finished text, then what the session held at the
  // stop, then what the run itself saw. With no finished text, a LastSpoken of " " and a
  // SpokenText of "hello", "hello" is counted. If all are blank, nothing is reported, though the
  // entry is gone.
  for (const QString& candidate : {text.value_or(QString()), run->LastSpoken, run->SpokenText()}) {
    if (!candidate.trimmed().isEmpty()) {
      counted = candidate;
      break;
    }
  }
  if (counted.isEmpty()) return;
  const double seconds = usage ? usage->Seconds() : 0;
  const double recognition = usage ? usage->FinishedStages().Recognize : 0;
  // The recognition time is multiplied by 1000 and cut to a whole number: 1.2345 becomes 1234.
  with_.Usage->Secretary(seconds, DictationFeedback::TextElements(counted),
                         UsageMetrics::SpeechLanguage(counted, with_.Choices.SpokenLanguages()),
                         static_cast<std::int64_t>(recognition * 1000));
}

void ProgramSecretary::SaveSecretaryOnExit() {
  if (current_) {
    SecretaryRun& run = *current_->Run;
    run.LastSpoken = with_.Session->SecretaryText();
    // What went into the field before the exit is kept as a finished run's is.
    try {
      // A piece still on its way is going into the field the user saw it reach.
      outcome_ = CoreBridge::SecretaryHistoryOutcome(stopReason_, run.PieceCount(), run.InsertedChunks() + (run.Busy() ? 1 : 0),
                                                     run.ClipboardChunks());
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("секретарь: исход не определён — ") + AppLog::Loggable(failure));
      outcome_ = QStringLiteral("pasted");
    }
    KeepTranslation(*current_);
    // Kept after the outcome and translation are set, so whoever asks for them during this call
    // gets this run's values.
    with_.Session->Keep(run.InsertedText());
  }
  // The keys are copied because each report erases from usage_. Besides the current run, this
  // catches stopped runs whose finish has not come yet.
  const auto waiting = usage_.keys();
  for (SecretaryRun* run : waiting) ReportSecretaryUsage(run, std::nullopt);
}

void ProgramSecretary::RetunePause(double seconds) {
  try {
    // With exceptions turned off, unreadable JSON gives a discarded value, which is not an object,
    // so the settings start afresh; otherwise the other fields are preserved.
    nlohmann::json settings = nlohmann::json::parse(with_.ReadSettings().toStdString(), nullptr, false);
    if (!settings.is_object()) settings = nlohmann::json::object();
    settings[PauseKey.toStdString()] = seconds;
    with_.SaveSettings(CoreBridge::DictationSettingsClamp(QString::fromStdString(settings.dump())));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("пауза секретаря не записалась: ") + AppLog::Loggable(failure));
  }
  // Reached even when saving failed: the new pause still applies to the open settings window and
  // the live session.
  with_.SettingsFieldChanged(PauseKey, seconds);
  with_.Session->Retune(seconds);
}

void ProgramSecretary::Retire(std::shared_ptr<Running> running) {
  SecretaryRun* run = running->Run.get();
  run->Cancel();
  // The run may be the one whose event led here: it goes once that event has been handled, and
  // once a piece still on its way has come back out of the inserter.
  const auto release = [this, running] { QMetaObject::invokeMethod(this, [keep = running] {}, Qt::QueuedConnection); };
  if (run->Busy()) {
    // The connection's copy of the lambda owns the busy run until it settles; being single-shot,
    // it then goes away and stops holding the run.
    connect(run, &SecretaryRun::Settled, this, release, Qt::SingleShotConnection);
  } else {
    release();
  }
}
