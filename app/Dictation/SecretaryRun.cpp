#include "Dictation/SecretaryRun.h"

#include <QtCore/QPointer>

#include <stdexcept>
#include <utility>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/DelayWithin.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/FailureTypeName.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

constexpr int kVkControl = 0x11;
constexpr int kFinishWaits = 4;  // for the target to come back
constexpr int kFinishWaitMilliseconds = 120;

QCoro::Task<> Done() { co_return; }

}  // namespace

class SecretaryRun::Working {
 public:
  explicit Working(SecretaryRun* run) : run_(run) { ++run->working_; }
  ~Working() {
    if (run_ && --run_->working_ == 0) Q_EMIT run_->Settled();
  }
  Working(const Working&) = delete;
  Working& operator=(const Working&) = delete;

 private:
  QPointer<SecretaryRun> run_;
};

namespace {

QString Count(qsizetype length) { return QString::number(length); }

}  // namespace

SecretaryRun::SecretaryRun(WindowsTextInserter* inserter, std::shared_ptr<Target> initialTarget,
                           std::function<void(const QString&)> log, std::optional<InstantTargetMemory> targetMemory,
                           Collaborators collaborators)
    : inserter_(inserter),
      log_(std::move(log)),
      memory_(std::move(targetMemory)),
      with_(std::move(collaborators)),
      field_(initialTarget),
      chain_(Done()),
      follows_(initialTarget != nullptr) {
  if (inserter_ == nullptr) throw std::invalid_argument("inserter");
  if (!with_.TextSource) throw std::invalid_argument("textSource");
  if (!log_) log_ = [](const QString&) {};
  if (!with_.CurrentTarget) with_.CurrentTarget = [initialTarget] { return initialTarget; };
  if (!with_.CtrlProbe) with_.CtrlProbe = &CtrlHeld;
  if (!with_.CaretFallback) with_.CaretFallback = [] { WindowsTextInserter::SendCtrlEnd(); };
  if (!with_.Delay) with_.Delay = [timers = timers_.get()](int ms) { return DelayWithin(timers, ms); };
  inserter_->ChooseCaret = [this](const Target* found) { return BeforePaste(found); };
}

SecretaryRun::~SecretaryRun() { inserter_->ChooseCaret = {}; }

bool SecretaryRun::CtrlHeld() { return (NativeMethods::GetAsyncKeyState(kVkControl) & 0x8000) != 0; }

void SecretaryRun::Pump() {
  if (finishing_ || cancelled_) return;
  const QString text = with_.TextSource();
  if (text.size() > consumed_) {
    QString piece = text.mid(consumed_);
    consumed_ = text.size();
    chain_ = ProcessAfter(std::move(chain_), std::move(piece));
    return;
  }
  if (follows_ && !held_.isEmpty() && chain_.isReady() && FollowTarget()) chain_ = FlushHeld(false);
}

QCoro::Task<> SecretaryRun::FinishAsync(QString finalText) {
  const Working working(this);
  QPointer<SecretaryRun> self(this);
  finishing_ = true;
  co_await After(std::exchange(chain_, Done()));
  if (!self) co_return;
  if (finalText.size() > consumed_) {
    QString piece = finalText.mid(consumed_);
    consumed_ = finalText.size();
    co_await After(ProcessAfter(Done(), std::move(piece)));
    if (!self) co_return;
  }
  if (cancelled_) co_return;
  co_await FlushHeld(true);
  if (!self || cancelled_ || PlaceWaiting(QStringLiteral("clipboardOnly"))) co_return;
  log_(QStringLiteral("секретарь: буфер обмена так и не освободился, текст не доставлен, символов ") +
       Count(unplaced_.size()));
}

void SecretaryRun::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (OnCancel) OnCancel();
}

QCoro::Task<> SecretaryRun::ProcessAfter(QCoro::Task<> previous, QString piece) {
  const Working working(this);
  QPointer<SecretaryRun> self(this);
  co_await After(std::move(previous));
  if (self) co_await Handle(std::move(piece));
}

QCoro::Task<> SecretaryRun::After(QCoro::Task<> previous) {
  QPointer<SecretaryRun> self(this);
  try {
    co_await previous;
  } catch (const std::exception& failure) {
    if (self) log_(QStringLiteral("секретарь: кусок сорвался, следующие идут дальше — ") + AppLog::Loggable(failure));
  }
}

QCoro::Task<> SecretaryRun::Handle(QString piece) {
  QPointer<SecretaryRun> self(this);
  if (cancelled_ || piece.trimmed().isEmpty()) co_return;
  ++pieceCount_;
  spoken_ += piece;

  QString result;
  bool prepared = false;
  try {
    result = PreparePiece ? PreparePiece(piece) : piece;
    if (TranslatePiece) result = co_await TranslatePiece(result);
    prepared = true;
  } catch (const std::exception& failure) {
    if (self) log_(QStringLiteral("секретарь: кусок не подготовился — ") + AppLog::Loggable(failure));
  }
  if (!self || cancelled_) co_return;
  // A piece that failed here goes to the user as spoken; the pieces after it go on.
  if (!prepared) {
    LeaveForUser(piece, QStringLiteral("failed"));
    co_return;
  }
  if (!result.isEmpty()) {
    inserted_ += result;
    held_.append(result);
    if (follows_ && FollowTarget()) co_await FlushHeld(false);
    if (!self) co_return;
  }
  if (!unplaced_.isEmpty()) PlaceWaiting(QStringLiteral("clipboardOnly"));
}

bool SecretaryRun::FollowTarget() {
  if (!memory_) return true;
  if (NativeMethods::GetForegroundWindow() == memory_->Window) {
    field_ = ReadCurrentTarget();
    return field_ != nullptr;
  }
  if (!targetGone_ && !memory_->ProcessAlive()) {
    targetGone_ = true;
    log_(QStringLiteral("секретарь: целевое приложение исчезло"));
    Q_EMIT TargetGone();
  }
  return false;
}

QCoro::Task<bool> SecretaryRun::FollowTargetAtFinish() {
  QPointer<SecretaryRun> self(this);
  const auto there = [this] { return FollowTarget() && AcceptsText(); };
  if (there()) co_return true;
  if (!memory_ || targetGone_) co_return field_ != nullptr;
  for (int wait = 0; wait < kFinishWaits && !cancelled_; ++wait) {
    co_await with_.Delay(kFinishWaitMilliseconds);
    if (!self) co_return false;
    if (there()) co_return true;
  }
  const InstantTargetMemory memory = *memory_;
  const bool restored = co_await memory.Restore();
  if (!self) co_return false;
  if (restored) field_ = ReadCurrentTarget();
  co_return field_ != nullptr;
}

QCoro::Task<> SecretaryRun::FlushHeld(bool atFinish) {
  const Working working(this);
  QPointer<SecretaryRun> self(this);
  if (held_.isEmpty() || cancelled_) co_return;
  if (!atFinish && !(follows_ && FollowTarget())) co_return;
  const QString text = held_.join(QString());
  held_.clear();

  bool there = true;
  if (follows_ && atFinish) {
    there = co_await FollowTargetAtFinish();
  } else if (follows_) {
    there = FollowTarget();
  }
  if (!self) co_return;
  if (there) {
    co_await Send(text);
    co_return;
  }
  // Told once the clipboard holds it: a busy clipboard keeps it waiting instead, and says so.
  if (!LeaveForUser(text, QStringLiteral("clipboardOnly"))) co_return;
  log_(QStringLiteral("секретарь: цель не вернулась (стоп=") + (atFinish ? QStringLiteral("True") : QStringLiteral("False")) +
       QStringLiteral(") — текст в буфере, символов ") + Count(text.size()));
}

QCoro::Task<> SecretaryRun::Send(QString text) {
  QPointer<SecretaryRun> self(this);
  ctrlHeldAtSend_ = with_.CtrlProbe();
  saved_.reset();

  QString seamed;
  TextInsertion outcome;
  try {
    seamed = SeamAfterWhitespace(ReadPreceding(), text);
    if (seamed.isEmpty()) {
      DropFromInserted(text.size());
      log_(QStringLiteral("секретарь: кусок оказался шумом, не вставляю, символов ") + Count(text.size()));
      co_return;
    }
    outcome = co_await inserter_->InsertAsync(seamed, field_);
  } catch (const std::exception& failure) {
    if (!self) co_return;
    log_(QStringLiteral("секретарь: кусок не вставился — ") + AppLog::Loggable(failure));
    if (!cancelled_) LeaveForUser(text, QStringLiteral("failed"));
    co_return;
  }
  if (!self || cancelled_) co_return;

  switch (outcome.Kind()) {
    case TextInsertion::Kinds::BlockedBySecureInput:
      DropFromInserted(text.size());
      Report(QStringLiteral("blockedBySecureInput"));
      co_return;
    case TextInsertion::Kinds::ClipboardOnly:
    case TextInsertion::Kinds::NotATextField:
      // Nothing was sent and the inserter gave the user's clipboard back: the piece waits there.
      LeaveForUser(seamed, QStringLiteral("clipboardOnly"));
      break;
    default:
      ++insertedChunks_;
      Report(QStringLiteral("pasted"));
      break;
  }
  if (saved_) Restore(outcome.Kind() == TextInsertion::Kinds::Inserted, static_cast<std::int32_t>(seamed.size()));
  log_(QStringLiteral("секретарь: ") + outcome.Name() + QStringLiteral(", символов ") + Count(seamed.size()));
}

bool SecretaryRun::BeforePaste(const Target* found) {
  if (cancelled_) return false;
  if (found == nullptr) {
    field_.reset();
  } else if (found != field_.get()) {
    field_ = std::make_shared<Target>(*found);
  }
  // With Control held the piece goes where the user put the caret, and their selection stays moved.
  if (!ctrlHeldAtSend_) saved_ = MoveToEnd();
  return true;
}

PrecedingText SecretaryRun::ReadPreceding() {
  if (!field_) return PrecedingText::Unknown();
  try {
    return field_->PrecedingCharacter(ctrlHeldAtSend_);
  } catch (const std::exception& failure) {
    log_(QStringLiteral("секретарь: символ перед местом вставки не прочитался — ") + FailureTypeName(failure));
    return PrecedingText::Unknown();
  }
}

QString SecretaryRun::SeamAfterWhitespace(const PrecedingText& preceding, const QString& text) {
  QString previous;
  if (preceding.Kind == PrecedingText::Kinds::Character) {
    if (!preceding.Text.trimmed().isEmpty()) return text;
    previous = preceding.Text;
  } else if (preceding.Kind != PrecedingText::Kinds::DocumentStart) {
    return text;
  }
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  const QString leading = text.left(start);
  if (leading.contains(u'\n') || leading.contains(u'\r')) return text;

  const QString toAppend = CoreBridge::SeamPiece(previous, text).ToAppend;
  if (toAppend.isEmpty()) return {};
  qsizetype end = text.size();
  while (end > start && text[end - 1].isSpace()) --end;
  return toAppend + text.mid(end);
}

std::optional<CoreBridge::FieldSelection> SecretaryRun::MoveToEnd() {
  const auto selection = field_ ? field_->Selection() : std::nullopt;
  const auto length = field_ ? field_->CurrentLength() : std::nullopt;
  if (!selection || !length) {
    with_.CaretFallback();
    return std::nullopt;
  }
  const bool atEnd = field_->Select(*length, 0) && field_->Selection() == std::pair<std::int32_t, std::int32_t>(*length, 0);
  if (!atEnd) with_.CaretFallback();
  savedLength_ = *length;
  return CoreBridge::FieldSelection{selection->first, selection->second};
}

void SecretaryRun::Restore(bool wasInserted, std::int32_t insertedLength) {
  if (!field_) return;
  CoreBridge::FieldSelection back = *saved_;
  if (wasInserted) {
    try {
      back = CoreBridge::EndInsertSelection(*saved_, savedLength_, insertedLength);
    } catch (const CoreRefusedException& refusal) {
      log_(refusal.LogMessage());
    }
  }
  field_->Select(back.Start, back.Length);
}

std::shared_ptr<SecretaryRun::Target> SecretaryRun::ReadCurrentTarget() {
  try {
    return with_.CurrentTarget();
  } catch (const SystemFailureException&) {
    return nullptr;
  }
}

bool SecretaryRun::AcceptsText() const { return field_ && field_->AcceptsText(); }

void SecretaryRun::Report(const QString& kind) { Q_EMIT InsertionOutcome(kind); }

void SecretaryRun::DropFromInserted(qsizetype length) { inserted_.chop(length); }

bool SecretaryRun::LeaveForUser(const QString& text, const QString& kind) {
  unplaced_ += text;
  if (PlaceWaiting(kind)) return true;
  log_(QStringLiteral("секретарь: буфер обмена занят — текст ждёт, символов ") + Count(unplaced_.size()));
  Report(QStringLiteral("failed"));
  return false;
}

bool SecretaryRun::PlaceWaiting(const QString& kind) {
  if (unplaced_.isEmpty()) return true;
  try {
    inserter_->LeaveInClipboard(unplaced_);
  } catch (const SystemFailureException&) {
    return false;
  }
  unplaced_.clear();
  ++clipboardChunks_;
  Report(kind);
  return true;
}
