#pragma once

#include <QtCore/QThreadPool>

#include <functional>

#include <atomic>
#include <memory>

#include "Dictation/DictationSession.h"
#include "Shell/Dictation/DictationMicrophone.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"
#include "Shell/Dictation/PressSession.h"
#include "Shell/Dictation/RecognitionPreparation.h"
#include "Shell/ShellFeatures.h"

class DictationFeedback;
class SystemAudioFader;
class UiaTextReader;
class WindowsTextInserter;

// The program's dictation: the session with its microphone, its inserter and the answers it asks
// of the stored settings, offered to the shell's press handling.
class ProgramDictation final : public ShellDictation {
 public:
  // Without a preparation window a missing model fails the dictation.
  explicit ProgramDictation(RecognitionPreparationFactory makePreparationWindow = {});
  ~ProgramDictation() override;

  DictationSession::State State() const override { return session_->CurrentState(); }
  QString Failure() const override { return session_->Failure; }
  PressSession* Presses() override { return presses_.get(); }
  void WarmUp() override { session_->WarmUp(); }
  void PrewarmMicrophone() override { microphone_->PrewarmDictationMicrophone(); }
  void ReleaseMicrophone() override { microphone_->Dispose(); }
  bool ForgetRecognizer() override;
  double CurrentRms() const override { return session_->CurrentRms(); }
  void UpdateHud() override;
  QString Confirmed() const override { return session_->Confirmed(); }
  QString LastInserted() const override { return session_->LastInserted(); }
  // Through the session, like every insertion of the program's: the smart keyboard's undo ends.
  // Before anything was dictated the HUD says so.
  void InsertLast() override;
  void KeepForExit() override { session_->KeepHeardAtExit(); }
  void ForgetLastInserted() override { session_->ForgetLastInserted(); }
  void Dispose() override;

  DictationSession& Session() { return *session_; }
  DictationMicrophone& Microphone() { return *microphone_; }
  DictationSettingsAnswers& Answers() { return answers_; }
  // What the user sees and hears of the session: the HUD, the sounds and the records.
  void SetFeedback(std::unique_ptr<DictationFeedback> feedback);
  // None before it is set and after disposal.
  DictationFeedback* Feedback() const { return feedback_.get(); }
  // Applied to the run's final text; called off the UI thread. Default: the text as it is.
  std::function<QString(const QString&)> FinalText;
  // The polish steps of a finished text, called off the UI thread: the translation (the text and
  // the failure text, empty when it translated) and the restyle. Set once, before the first
  // dictation; without a translation, a translated dictation inserts what was said.
  struct PolishSteps {
    std::function<std::pair<QString, QString>(const QString&)> Translate;
    std::function<QString(const QString&)> Restyle;
  };
  void SetPolishSteps(PolishSteps steps) { *polish_ = std::move(steps); }

  // Other applications' sound goes down while a dictation records (after the start sound) and
  // comes back when it stops.
  void QuietenOthers(DictationSession::State state);
  // The session's preparation of a missing model: shows the preparation window (one for every
  // dictation that waits on it) and closes it when the dictation is cancelled.
  QCoro::Task<bool> PrepareRecognition(std::shared_ptr<CancellationSource> cancellation);

 private:
  RecognitionPreparationFactory makePreparationWindow_;
  // Shared with the polish tasks, which may outlive a run.
  std::shared_ptr<PolishSteps> polish_ = std::make_shared<PolishSteps>();
  std::shared_ptr<RecognitionPreparation> preparation_;
  DictationSettingsAnswers answers_;
  std::unique_ptr<SystemAudioFader> fader_;
  bool lowered_ = false;
  // A forget the busy session refused, honoured at its next change to Idle.
  bool forgetAsked_ = false;
  // One thread, so that a restore always follows the lowering it undoes.
  QThreadPool lowering_;
  std::unique_ptr<UiaTextReader> reader_;
  std::unique_ptr<WindowsTextInserter> inserter_;
  std::unique_ptr<DictationMicrophone> microphone_;
  std::unique_ptr<DictationSession> session_;
  std::unique_ptr<DictationSessionPresses> presses_;
  // Goes before the session it follows.
  std::unique_ptr<DictationFeedback> feedback_;
};
