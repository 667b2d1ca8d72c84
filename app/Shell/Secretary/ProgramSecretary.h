#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Dictation/DictationSession.h"
#include "Dictation/SecretaryPieceTranslation.h"
#include "Foundation/SharedStrings.h"
#include "Shell/ShellFeatures.h"
#include "Shell/Dictation/ShellHudChoices.h"
#include "Web/UsageCounters.h"

class AppShell;
class DictationFeedbackHud;
class DictationHudView;
class ProgramDictation;
class DictationSettingsAnswers;
class SecretaryRun;
class UiaTextReader;
class UsageSession;
class WindowsTextInserter;

// What the secretary pipeline asks of the dictation session. The program hands over the real
// session (`DictationSessionSecretary`); the tests give a stand-in.
class SecretarySession {
 public:
  using State = DictationSession::State;
  using PressMode = DictationSession::PressMode;
  using Finish = std::function<QCoro::Task<QString>(const QString&)>;

  virtual ~SecretarySession() = default;
  virtual State CurrentState() const = 0;
  virtual PressMode CurrentPressMode() const = 0;
  virtual bool Translating() const = 0;
  // Clears the translation and removes the review.
  virtual void BeginUntranslated() = 0;
  virtual void AttachSecretary(Finish finish, std::function<void()> aborted) = 0;
  virtual void Retune(double seconds) = 0;
  virtual QString SecretaryText() const = 0;
  // The text becomes the last dictation: for the paste-last action and in the history.
  virtual void Keep(const QString& text) = 0;
  // The usage timing of the current run.
  virtual std::shared_ptr<UsageSession> Usage() const = 0;
  virtual void RequestStop() = 0;
};

class DictationSessionSecretary final : public SecretarySession {
 public:
  explicit DictationSessionSecretary(DictationSession& session) : session_(session) {}

  State CurrentState() const override { return session_.CurrentState(); }
  PressMode CurrentPressMode() const override { return session_.CurrentPressMode(); }
  bool Translating() const override { return session_.Translating; }
  void BeginUntranslated() override;
  void AttachSecretary(Finish finish, std::function<void()> aborted) override;
  void Retune(double seconds) override { session_.Retune(seconds); }
  QString SecretaryText() const override { return session_.SecretaryText(); }
  void Keep(const QString& text) override { session_.Keep(text); }
  std::shared_ptr<UsageSession> Usage() const override;
  void RequestStop() override { session_.RequestStop(); }

 private:
  DictationSession& session_;
};

// The shell's side of a secretary dictation: starts the run when a toggled press settles, gives it
// its clean-up, translation and insertion feedback, keeps the HUD's secretary choices, stops it (a
// second press, the HUD's stop button, the target gone), hands the session its finish, decides the
// run's history outcome, counts its usage once and keeps the spoken text at exit. UI thread only,
// apart from the translation of a piece.
class ProgramSecretary final : public QObject, public ShellSecretary {
  Q_OBJECT

 public:
  struct Wiring {
    // Required; the answers must outlive the pipeline.
    std::shared_ptr<SecretarySession> Session;
    DictationSettingsAnswers* Answers = nullptr;
    ShellHudChoices Choices;
    // The action "secretary": a press of the plain dictation from the menu.
    std::function<void()> PressPlainDictation = [] {};
    // The dictation feedback: its state shown, a message flashed, the history source.
    std::function<void(DictationSession::State)> ShowFeedbackState = [](DictationSession::State) {};
    std::function<void(const QString& text, std::int64_t milliseconds)> FlashMessage = [](const QString&, std::int64_t) {};
    std::function<void(const QString& source)> SetHistorySource = [](const QString&) {};
    // The HUD's view; none while there is no HUD.
    std::function<DictationHudView*()> HudView = [] { return nullptr; };
    std::function<QString()> PasteLastLabel = [] { return QString(); };
    // The term substitution of a piece while recognised terms are repaired.
    std::function<QString(const QString&)> SubstituteTerms = [](const QString& text) { return text; };
    // Translates a piece into the target from the languages: the translation and the failure
    // text (empty when it translated). None: every translation fails.
    std::function<std::pair<QString, QString>(const QString& piece, const QString& target, const QStringList& languages)>
        Translate;
    // The smart keyboard hears that text came in from outside.
    std::function<void()> ExternalInsertHappened = [] {};
    std::shared_ptr<UsageCounters> Usage = std::make_shared<UsageCounters>();
    // The stored dictation settings ("dictation-settings.json").
    std::function<QString()> ReadSettings;
    std::function<void(const QString&)> SaveSettings;
    // An open settings window hears of a dictation field changed here.
    std::function<void(const QString& key, double value)> SettingsFieldChanged = [](const QString&, double) {};
  };

  ProgramSecretary(SharedStrings texts, Wiring wiring, QObject* parent = nullptr);
  ~ProgramSecretary() override;

  // Puts the running program's secretary pipeline into `features`, over the dictation, with the
  // HUD it drives and the choices it offers; answers that HUD, for the dictation feedback. `shell`
  // is where the shell will be; `translate` translates the pieces.
  static std::shared_ptr<DictationFeedbackHud> WireInto(ShellFeatures& features, ProgramDictation& dictation,
                                               const std::unique_ptr<AppShell>& shell, const SharedStrings& strings,
                                               const ShellHudChoices& choices, decltype(Wiring::Translate) translate);

  // ShellSecretary.
  // Also asked by the session's final-text hook, off the UI thread.
  bool Exists() const override { return exists_.load(); }
  void Pump() override;
  void Toggle() override { with_.PressPlainDictation(); }
  void SaveForExit() override { SaveSecretaryOnExit(); }
  void Cancel() override;
  void Stop(const QString& reason) override { StopSecretary(reason); }
  void StartPipeline() override { StartSecretaryPipeline(); }
  void EndWithSession() override;
  bool HasTarget() const override;
  std::optional<QString> Outcome() const override { return outcome_; }
  std::optional<std::pair<QString, QString>> Translation() const override { return lastTranslation_; }
  void ShowControls() override;
  int PiecesSent() const override;

  void StartSecretaryPipeline();
  QString SecretaryPiece(const QString& text);
  QCoro::Task<QString> TranslateSecretaryPiece(QString piece, SecretaryRun* run);
  void ShowSecretaryChoices();
  void StopSecretary(const QString& reason);
  void ReportSecretaryUsage(SecretaryRun* run, const std::optional<QString>& text);
  void SaveSecretaryOnExit();
  void RetunePause(double seconds);

  // The current run; none between runs.
  SecretaryRun* Run() const;
  const QString& StopReason() const { return stopReason_; }

 private:
  // A run with the reader and inserter it was made over.
  struct Running;
  QCoro::Task<QString> SecretaryFinish(std::weak_ptr<Running> weak, QString text);
  void KeepTranslation(const Running& running);
  void OnInsertionOutcome(const SecretaryRun* run, const QString& kind);
  std::optional<QString> OutcomeOf(const QString& reason, const SecretaryRun& run, std::int32_t clipboardChunks);
  // Cancels the run and lets it go once the current event has been handled and nothing of it is
  // on its way any more.
  void Retire(std::shared_ptr<Running> running);
  void SetCurrent(std::shared_ptr<Running> running);

  SharedStrings texts_;
  Wiring with_;
  std::shared_ptr<Running> current_;
  std::atomic<bool> exists_{false};
  QString stopReason_ = QStringLiteral("secondPress");
  std::optional<QString> outcome_;
  std::optional<std::pair<QString, QString>> lastTranslation_;
  // The pieces of the last run let go.
  int lastPieces_ = 0;
  QHash<SecretaryRun*, std::pair<std::shared_ptr<Running>, std::shared_ptr<UsageSession>>> usage_;
  SecretaryPieceTranslation translation_;
};
