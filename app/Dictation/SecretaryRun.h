#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Windows/InstantTargetMemory.h"
#include "Windows/WindowsTextInserter.h"

// One secretary dictation: takes each piece of confirmed text as the dictation releases it,
// prepares (and maybe translates) it, and appends it to the field that had the focus when the
// mode started. While that window is not in front the pieces are held and go together once it is
// back. Pieces are handled strictly one after another, in the order spoken.
//
// A piece whose handling fails fails alone: the pieces after it still go in. Text that could not
// be inserted is left on the clipboard for the user; while another program holds the clipboard it
// waits and is put there at the next chance (after a later piece, or at the finish).
class SecretaryRun : public QObject {
  Q_OBJECT

 public:
  using Target = UiaTextReader::UiaTarget;

  // What the run works with; an empty member takes the default named beside it.
  struct Collaborators {
    std::function<QString()> TextSource;                    // required: the dictation's released text so far
    std::function<std::shared_ptr<Target>()> CurrentTarget;  // the focused field; default the initial one
    std::function<bool()> CtrlProbe;                        // CtrlHeld
    std::function<void()> CaretFallback;                    // WindowsTextInserter::SendCtrlEnd
    std::function<QCoro::Task<>(int ms)> Delay;             // a timer
  };

  // `inserter` is required and must outlive the run; the run installs its check before each paste.
  SecretaryRun(WindowsTextInserter* inserter, std::shared_ptr<Target> initialTarget,
               std::function<void(const QString&)> log, std::optional<InstantTargetMemory> targetMemory,
               Collaborators collaborators);
  ~SecretaryRun() override;

  // The clean-up of a piece (default: as it is) and its translation (default: as it is).
  std::function<QString(const QString&)> PreparePiece;
  std::function<QCoro::Task<QString>(QString)> TranslatePiece;
  std::function<void()> OnCancel;
  QString LastSpoken;

  // Takes newly released text, or sends held pieces once the target is back. Never waits.
  void Pump();
  // Takes the rest of the final text and sends whatever is held; ends when all of it was sent or
  // left for the user.
  QCoro::Task<> FinishAsync(QString finalText);
  void Cancel();

  std::int32_t PieceCount() const { return pieceCount_; }
  std::int32_t InsertedChunks() const { return insertedChunks_; }
  std::int32_t ClipboardChunks() const { return clipboardChunks_; }
  const QString& SpokenText() const { return spoken_; }
  const QString& InsertedText() const { return inserted_; }
  // Text that reached neither the field nor the clipboard (the clipboard stayed busy to the end).
  const QString& Undelivered() const { return unplaced_; }
  // Whether a piece is still on its way: the inserter may be waiting inside it, so the run, its
  // inserter and its reader must stay alive until `Settled`.
  bool Busy() const { return working_ > 0; }

  // The high bit of Control's asynchronous key state.
  static bool CtrlHeld();
  // The piece as it goes after `preceding`: joined by the core's seam rule after the start of a
  // text or white space; empty when the piece adds nothing.
  static QString SeamAfterWhitespace(const PrecedingText& preceding, const QString& text);

 Q_SIGNALS:
  void TargetGone();
  // The last piece on its way has come back; raised after a cancel too.
  void Settled();
  // "pasted", "clipboardOnly", "blockedBySecureInput" or "failed".
  void InsertionOutcome(const QString& kind);

 private:
  // Counts a piece's handling from its start to its end.
  class Working;
  QCoro::Task<> ProcessAfter(QCoro::Task<> previous, QString piece);
  // Waits for the step before; its failure was its own piece's, logged, and never the next one's.
  QCoro::Task<> After(QCoro::Task<> previous);
  QCoro::Task<> Handle(QString piece);
  bool FollowTarget();
  QCoro::Task<bool> FollowTargetAtFinish();
  QCoro::Task<> FlushHeld(bool atFinish);
  QCoro::Task<> Send(QString text);
  bool BeforePaste(const Target* found);
  PrecedingText ReadPreceding();
  std::optional<CoreBridge::FieldSelection> MoveToEnd();
  void Restore(bool wasInserted, std::int32_t insertedLength);
  std::shared_ptr<Target> ReadCurrentTarget();
  bool AcceptsText() const;
  void Report(const QString& kind);
  void DropFromInserted(qsizetype length);
  // Leaves text for the user on the clipboard, reported as `kind`, or keeps it for the next chance;
  // true when the clipboard took it.
  bool LeaveForUser(const QString& text, const QString& kind);
  // Puts the waiting text on the clipboard; true when nothing waits any more.
  bool PlaceWaiting(const QString& kind);

  WindowsTextInserter* inserter_;
  std::function<void(const QString&)> log_;
  std::optional<InstantTargetMemory> memory_;
  // The owner of the run's own timers: a piece waiting on one when the run goes is never resumed
  // into it.
  std::unique_ptr<QObject> timers_ = std::make_unique<QObject>();
  Collaborators with_;

  QString spoken_, inserted_;
  QStringList held_;
  std::shared_ptr<Target> field_;
  QCoro::Task<> chain_;
  qsizetype consumed_ = 0;
  std::int32_t pieceCount_ = 0, insertedChunks_ = 0, clipboardChunks_ = 0;
  int working_ = 0;
  bool follows_ = false, targetGone_ = false, finishing_ = false, cancelled_ = false, ctrlHeldAtSend_ = false;
  // The user's selection before the send and the field's length then.
  std::optional<CoreBridge::FieldSelection> saved_;
  std::int32_t savedLength_ = 0;
  QString unplaced_;
};
