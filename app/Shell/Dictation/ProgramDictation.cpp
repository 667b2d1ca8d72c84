/*
 * Assembles the dictation session from its microphone, text inserter, stored settings and polish
 * steps, and reacts to its state changes. The constructor fills the session's collaborators with
 * callbacks into this object; the session's Changed signal then drives the lowering of other
 * sound, a postponed recognizer forget and the microphone's idle step. The feedback, the
 * final-text function and the polish steps are attached after construction, so the callbacks check
 * for them at the time of the call.
 */
#include "Shell/Dictation/ProgramDictation.h"

#include <QtCore/QThread>

#include <cmath>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Windows/SystemAudioFader.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"

namespace {

constexpr int AfterStartSoundMs = 120;

}  // namespace

ProgramDictation::ProgramDictation(RecognitionPreparationFactory makePreparationWindow)
    : makePreparationWindow_(std::move(makePreparationWindow)),
      fader_(std::make_unique<SystemAudioFader>([](const QString& line) { AppLog::Note(line); })),
      reader_(std::make_unique<UiaTextReader>()),
      microphone_(std::make_unique<DictationMicrophone>()) {
  lowering_.setMaxThreadCount(1);
  WindowsTextInserter::Collaborators inserting;
  // Given as a callback and not as a number, so a changed setting can take effect without a new
  // inserter.
  inserting.PasteDelay = [this] { return answers_.PasteDelay(); };
  inserter_ = std::make_unique<WindowsTextInserter>(reader_.get(), std::move(inserting));
  inserter_->Log = [](const QString& line) { AppLog::Note(line); };
  inserter_->ClipboardNotGivenBack = [this] {
    if (feedback_) feedback_->OnHudMessage(QStringLiteral("hud.clipboardNotGivenBack"));
  };

  DictationSession::Collaborators with;
  // The feedback learns which microphone the run opened, on the UI thread: the HUD names it.
  with.OpenCapture = [this] {
    std::shared_ptr<SampleCapture> capture = microphone_->OpenDictationMicrophone();
    // The description is copied on the calling thread, while `feedback_` is looked at only in the
    // queued call. With the session as context, the call is dropped if the session is destroyed
    // first.
    QMetaObject::invokeMethod(session_.get(), [this, described = microphone_->Description()] {
      if (feedback_) feedback_->SetMicrophone(described);
    }, Qt::QueuedConnection);
    return capture;
  };
  // A bare pointer: `inserter_` is declared before `session_` and is therefore destroyed after it.
  with.Inserter = inserter_.get();
  with.SilenceThreshold = [this] { return answers_.Silence(); };
  with.WindowCeiling = [this] { return answers_.Ceiling(); };
  with.FinalTextHook = [this](const QString& text) { return FinalText ? FinalText(text) : text; };
  with.AttenuateInput = [] { return ImproveRecognitionStore().Load(); };
  with.Remember = [this](const QString& text) {
    if (feedback_) feedback_->Remember(text);
  };
  with.Threads = [] { return RecognitionThreadsStore().Load(); };
  // Captures the shared steps and not `this`, so a late polish task still has them. SetPolishSteps
  // writes into the same object, which makes steps set after construction visible here.
  with.Translate = [polish = polish_](const QString& text) {
    return polish->Translate ? polish->Translate(text) : std::pair(text, QStringLiteral("перевода нет"));
  };
  with.Restyle = [polish = polish_](const QString& text) { return polish->Restyle ? polish->Restyle(text) : text; };
  if (makePreparationWindow_) {
    with.ModelPreparer = [this](std::shared_ptr<CancellationSource> cancellation) {
      return PrepareRecognition(std::move(cancellation));
    };
  }
  session_ = std::make_unique<DictationSession>(std::move(with));
  session_->VoiceCommands = [this](const QString& text) { return answers_.HoldVoiceCommands(text); };
  presses_ = std::make_unique<DictationSessionPresses>(*session_);

  DictationSession* session = session_.get();
  microphone_->SessionBusy = [session] { return session->CurrentState() != DictationSession::State::Idle; };
  QObject::connect(session, &DictationSession::Changed, session, [this](DictationSession::State state) {
    // Tries a postponed forget again; if the session refuses once more, the flag stays set for the
    // next Idle.
    if (state == DictationSession::State::Idle && forgetAsked_) forgetAsked_ = !session_->ForgetRecognizer();
    QuietenOthers(state);
    if (state == DictationSession::State::Idle) microphone_->OnSessionIdle();
  });
}

ProgramDictation::~ProgramDictation() { Dispose(); }

void ProgramDictation::InsertLast() {
  const QString last = session_->LastInserted();
  // Text of spaces alone counts as nothing to paste; other text is inserted untrimmed.
  if (!last.trimmed().isEmpty()) {
    session_->Insert(last);
  } else if (feedback_) {
    feedback_->OnHudMessage(QStringLiteral("hud.nothingToPaste"));
  }
}

void ProgramDictation::SetFeedback(std::unique_ptr<DictationFeedback> feedback) { feedback_ = std::move(feedback); }

void ProgramDictation::UpdateHud() {
  if (feedback_) feedback_->Update();
}

void ProgramDictation::Dispose() {
  // The feedback follows the session, so it goes first.
  feedback_.reset();
  session_->Dispose();
  // Brings the sound back whatever state the session ended in. The destructor runs Dispose again,
  // and `lowered_` being false by then prevents a second restore.
  QuietenOthers(DictationSession::State::Idle);
  // Lets the queued restore finish while the fader still exists.
  lowering_.waitForDone();
}

bool ProgramDictation::ForgetRecognizer() {
  forgetAsked_ = !session_->ForgetRecognizer();
  return !forgetAsked_;
}

void ProgramDictation::QuietenOthers(DictationSession::State state) {
  const int percent = state == DictationSession::State::Recording && !answers_.LiveRecognition() ? answers_.Attenuation() : 0;
  if (percent > 0) {
    const double sound = answers_.StartSoundLength().count();
    // A start sound of 0.25 s gives 250 + 120 = 370 ms of waiting; without a sound the lowering
    // starts at once.
    const int waitMs = sound > 0 ? static_cast<int>(std::lround(sound * 1000)) + AfterStartSoundMs : 0;
    // Set before the worker has lowered anything, so that a recording stopped during the wait
    // still queues its restore.
    lowered_ = true;
    lowering_.start([fader = fader_.get(), percent, waitMs] {
      if (waitMs > 0) QThread::msleep(static_cast<unsigned long>(waitMs));
      fader->Quieten(percent);
    });
  } else if (state != DictationSession::State::Recording && lowered_) {
    lowered_ = false;
    lowering_.start([fader = fader_.get()] { fader->Restore(); });
  }
}

QCoro::Task<bool> ProgramDictation::PrepareRecognition(std::shared_ptr<CancellationSource> cancellation) {
  QObject* context = session_.get();
  if (!preparation_) {
    std::shared_ptr<RecognitionPreparation> made = makePreparationWindow_();
    RecognitionPreparation* raw = made.get();
    made->Trouble = [](const QString& report) { AppLog::Note(QStringLiteral("подготовка распознавания: ") + report); };
    // Forgotten after the window's own call has returned.
    made->Closed = [this, context, raw] {
      // The address is only compared, never dereferenced, since by then `preparation_` may be
      // empty or hold another window.
      QMetaObject::invokeMethod(
          context, [this, raw] { if (preparation_.get() == raw) preparation_.reset(); }, Qt::QueuedConnection);
    };
    preparation_ = made;
    made->Show();
  }
  // Held for the whole wait: closing the window resets `preparation_`, and this copy keeps the
  // object alive under its own coroutine.
  std::shared_ptr<RecognitionPreparation> window = preparation_;
  // Declared outside the block below so that the registration lasts through the wait.
  CancellationToken::Registration closing;
  if (cancellation) {
    std::function<void()> onCancel = [this, context, raw = window.get()] {
      // Queued to the session's thread, whichever thread cancels, and skipped if the window has
      // already been forgotten.
      QMetaObject::invokeMethod(
          context, [this, raw] { if (preparation_.get() == raw) preparation_->Close(); }, Qt::QueuedConnection);
    };
    closing = cancellation->Token().Register(onCancel);
  }
  const bool ready = co_await window->PrepareAsync();
  co_return ready;
}
