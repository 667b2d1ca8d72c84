#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "Subtitles/SubtitlePhraseCheckpoint.h"
#include "Subtitles/SubtitleTranscript.h"

// One run of live subtitles: turns the session's confirmed and live texts into phrases, feeds each
// change to the core's subtitle model through the transcript, shows every new model and
// translates each phrase in the background, one at a time, dropping translations that come too
// late. Everything but the translate call runs on the UI thread.
class SubtitlesRun : public QObject {
  Q_OBJECT

 public:
  // What the run reads from the listening session.
  struct Feed {
    std::function<QString()> Confirmed;
    std::function<QString()> Live;
    // When the last parse ended and when the sound it covered was heard (timeline milliseconds);
    // none or zeros: no timing marks.
    std::function<std::pair<double, double>()> LastParse;
  };
  // (text, target, error) → translation; the error stays empty on success. May block: it runs on
  // a pool thread.
  using TranslateFunction = std::function<QString(const QString& text, const QString& target, QString& error)>;
  using Post = std::function<void(std::function<void()> work)>;
  using Language = std::function<QString(const QString& text)>;
  using ShowModel = std::function<void(const QString& model)>;

  struct TranslationFailure {
    bool Failed = false;
    QString Language;
    QString Target;
    QString Message;
    bool operator==(const TranslationFailure&) const = default;
  };

  SubtitlesRun(ShowModel show, Feed feed, const QString& target, bool autoCleanup, TranslateFunction translate, Post post,
               Language language);

  void Pump();
  void AcceptFinal(const QString& text);
  void ShowPhrase(const QString& text, const QString& label);
  void FinishPhrase();
  void Translate(const QString& text, const QString& language, std::optional<std::int64_t> version);
  void StartTranslation();
  void Stop();
  void SetAutoCleanup(bool value);
  void SetLanguageMode(const QString& value);
  void SetTarget(const QString& target);
  void Problem(const QString& key);
  std::optional<std::int64_t> Apply(const CoreBridge::Json& action);

  // The text after as many characters as `consumed` has, trimmed; the two are not compared.
  static QString Remainder(const QString& text, const QString& consumed);

  // Completes when no translation waits or runs, or at the timeout; a timeout is no error.
  QCoro::Task<> WaitForTranslationAsync(std::chrono::milliseconds timeout);
  // Completes when a final text was accepted since the last ResetFinal, or at the timeout.
  QCoro::Task<> WaitForFinalAsync(std::chrono::milliseconds timeout);
  void ResetFinal() { final_ = false; }
  // Lets every wait for the final text and the translations go on at once: the program exits.
  void ReleaseWaiters();
  bool IsIdle() const { return idle_; }
  bool HasFinal() const { return final_; }
  bool IsStopped() const { return stopped_; }

  double TranslateMs() const;
  const QString& Target() const { return target_; }
  const TranslationFailure& LastFailure() const { return failure_; }
  const SubtitleTranscript& Transcript() const { return transcript_; }
  std::size_t WaitingTranslations() const { return waiting_.size(); }

  // Runs the work once the window has drawn its next frame; none: no frame mark.
  std::function<void(std::function<void()> work)> AtNextFrame;

  // Whether the current language mode shows translations; true until the shell sets its own.
  std::function<bool()> TranslationShown = [] { return true; };

  // Read and written by the shell only.
  QString SourceName;
  QDateTime StartTime;
  bool KeepsHistory = true;
  bool SavedToHistory = false;
  bool Counted = false;

 Q_SIGNALS:
  void BecameIdle();
  void FinalAccepted();

 private:
  struct Ticket {
    QString Text;
    QString Target;
    QString Language;
    std::int64_t Version = 0;
  };
  struct Outcome {
    QString Translation;
    QString Error;
  };

  void TranslationDone(const Ticket& ticket, const Outcome& outcome);
  void MarkTiming(const QString& label, qsizetype length, double taken, double languaged, double applied);
  void CompleteIdle();

  ShowModel show_;
  Feed feed_;
  SubtitleTranscript transcript_;
  SubtitlePhraseCheckpoint checkpoint_;
  QString consumed_;
  QString lastShown_;
  std::int64_t phrase_ = 0;
  QString target_;
  std::map<std::int64_t, Ticket> waiting_;
  bool busy_ = false;
  bool stopped_ = false;
  bool idle_ = true;
  bool final_ = false;
  std::shared_ptr<std::atomic<std::int64_t>> translateTicks_ = std::make_shared<std::atomic<std::int64_t>>(0);
  TranslationFailure failure_;
  TranslateFunction translate_;
  Post post_;
  Language language_;
};
