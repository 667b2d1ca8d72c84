#include "Windows/WindowsTextInserter.h"


#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/DelayWithin.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/ClipboardTurn.h"
#include "Windows/ConsoleWindows.h"
#include "Windows/KeyHold.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/PromisedPaste.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

const QString kNoWindow = QStringLiteral("переднего окна нет");
const QString kWindowChanged = QStringLiteral("переднее окно сменилось до вставки");
const QString kCancelled = QStringLiteral("вставка отменена перед отправкой");
const QString kWindowChangedAtCaret = QStringLiteral("переднее окно сменилось при выборе каретки");
const QString kFieldChanged = QStringLiteral("поле сменилось до вставки");
const QString kNoTiming = QStringLiteral("ядро не назвало сроки подтверждения вставки");
// How long after the paste keystroke a target may take to read the text before the user's
// clipboard comes back anyway.
constexpr int kReadBoundMilliseconds = 5000;

UINT SendChord(WORD key, DWORD keyFlags) {
  INPUT keys[4] = {KeyboardInput::KeyWithScan(0x11, true), KeyboardInput::KeyWithScan(key, true),
                   KeyboardInput::KeyWithScan(key, false), KeyboardInput::KeyWithScan(0x11, false)};
  keys[1].u.ki.dwFlags |= keyFlags;
  keys[2].u.ki.dwFlags |= keyFlags;
  return NativeMethods::SendInput(4, keys, sizeof(INPUT));
}

INPUT Unit(char16_t unit, bool down) {
  INPUT input = KeyboardInput::Key(0, down);
  input.u.ki.wScan = unit;
  input.u.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
  return input;
}

QString LengthText(std::optional<std::int32_t> length) {
  return length ? QString::number(*length) : QStringLiteral("?");
}

}  // namespace

const QString WindowsTextInserter::ClipboardBusy = QStringLiteral("буфер обмена занят другим приложением");
const QString WindowsTextInserter::ModifiersHeld = QStringLiteral("модификаторы не отпущены перед вставкой");

WindowsTextInserter::WindowsTextInserter(UiaTextReader* reader, Collaborators collaborators)
    : reader_(reader), with_(std::move(collaborators)) {
  if (reader_ == nullptr) throw std::invalid_argument("reader");
  if (!with_.Foreground) with_.Foreground = &NativeMethods::GetForegroundWindow;
  if (!with_.PasteDelay) with_.PasteDelay = [] { return 0; };
  if (!with_.ClipboardSequence) with_.ClipboardSequence = &NativeMethods::GetClipboardSequenceNumber;
  if (!with_.ConsoleTest) with_.ConsoleTest = &ConsoleWindows::IsClassicConsole;
  if (!with_.Delay) with_.Delay = [timers = timers_.get()](int ms) { return DelayWithin(timers, ms); };
  if (!with_.PasteSender) with_.PasteSender = [] { SendCtrlV(); };
  if (!with_.Typist) with_.Typist = &TypeAsKeystrokes;
  if (!with_.ModifierWait) with_.ModifierWait = [] { return HeldModifiers::WaitForRelease(); };
}

QCoro::Task<TextInsertion> WindowsTextInserter::InsertAsync(QString text, std::shared_ptr<Target> target) {
  return InsertAsync(std::move(text), std::move(target), [] {});
}

QCoro::Task<TextInsertion> WindowsTextInserter::InsertAsync(QString text, std::shared_ptr<Target> given,
                                                             std::function<void()> sent) {
  if (text.isNull()) throw std::invalid_argument("text");
  // A 0 ends the clipboard's text and means nothing to a field: everything after it would be lost.
  text.remove(QChar(u'\0'));
  if (text.isEmpty()) co_return TextInsertion::Inserted();
  // One insertion after the other, each on the focus and the clipboard the one before left.
  ClipboardTurn turn(timers_.get());
  co_await turn.Take();

  const std::shared_ptr<Target> target = given ? given : FocusedTarget();
  if (target && target->IsSecure()) co_return TextInsertion::BlockedBySecureInput();
  // A target read from the focus now must still have the focus when the keys go.
  const bool checkFocus = !given;

  // Whatever the road, the user's clipboard ends as it was: text that could not be sent is kept
  // by the caller, who offers it again, never left in place of what the user had copied.
  Timing timing;
  try {
    const auto core = CoreBridge::PasteTiming();
    timing = {core.RestoreDelayMilliseconds, core.StepMilliseconds, core.Attempts};
  } catch (const CoreRefusedException&) {
    co_return TextInsertion::ClipboardOnly(kNoTiming);
  }

  const HWND window = with_.Foreground();
  if (window == nullptr) co_return TextInsertion::ClipboardOnly(kNoWindow);
  const int pasteDelay = with_.PasteDelay();
  if (with_.ConsoleTest(window))
    co_return co_await TypeAsync(text, window, target, checkFocus, timing, pasteDelay, std::move(sent));

  if (target && !target->AcceptsText()) co_return TextInsertion::NotATextField();

  // What cannot be saved could not be given back: a clipboard that cannot be read is not used.
  const auto saved = clipboard_.TrySave();
  if (!saved) co_return TextInsertion::ClipboardOnly(ClipboardBusy);
  // The text is only promised: the target's read asks this paste's own window for it, so the
  // user's content never comes back before a slow target has read the text.
  PromisedPaste promise(text, with_.ClipboardSequence);
  if (!clipboard_.TryPromiseUnrecordedText(promise.Owner())) co_return TextInsertion::ClipboardOnly(ClipboardBusy);
  const DWORD ours = with_.ClipboardSequence();
  // However the paste ends, a failure of any step after this one included, the user's content goes
  // back once it is over.
  std::optional<TextInsertion> outcome;
  std::exception_ptr failure;
  try {
    outcome = co_await PasteAsync(window, target, given != nullptr, checkFocus, timing, pasteDelay, &promise, sent);
  } catch (...) {
    failure = std::current_exception();
  }
  co_await GiveBackAsync(*saved, ours, &promise);
  if (failure) std::rethrow_exception(failure);
  co_return *outcome;
}

QCoro::Task<TextInsertion> WindowsTextInserter::PasteAsync(HWND window, std::shared_ptr<Target> target, bool given,
                                                            bool checkFocus, Timing timing, int pasteDelay,
                                                            const PromisedPaste* promise, std::function<void()> sent) {
  std::optional<QString> refusal;
  if (pasteDelay >= 1) co_await with_.Delay(pasteDelay);
  if (!co_await with_.ModifierWait())
    refusal = ModifiersHeld;
  else if (with_.Foreground() != window)
    refusal = kWindowChanged;
  else if (ChooseCaret && !ChooseCaret(target.get()))
    refusal = kCancelled;
  else if (ChooseCaret && with_.Foreground() != window)
    refusal = kWindowChangedAtCaret;
  else if (checkFocus && !FocusMatches(target))
    refusal = kFieldChanged;
  if (refusal) co_return TextInsertion::ClipboardOnly(*refusal);

  const auto before = LengthOf(target);
  if (Log)
    Log(QStringLiteral("вставка: Ctrl+V → окно ") + WindowOf(window) + QStringLiteral(", элемент ") +
        (given ? QStringLiteral("запомненный") : QStringLiteral("под фокусом сейчас")) + QStringLiteral(": ") +
        (target ? target->ToString() : QStringLiteral("нет")) + QStringLiteral(", длина до ") + LengthText(before));
  with_.PasteSender();
  if (sent) sent();
  co_await with_.Delay(timing.RestoreDelayMilliseconds);
  // A busy target reads the text late; one that never reads gets the user's content back after the
  // bound. Only then is the field measured, so a late paste is confirmed, not offered again.
  const int step = std::max(1, timing.StepMilliseconds);
  for (int waited = timing.RestoreDelayMilliseconds; !promise->Served() && waited < kReadBoundMilliseconds;
       waited += step) {
    co_await with_.Delay(step);
  }
  // A target that never read the text has not got it, however its field grew meanwhile (the user
  // may be typing there) and whether or not its field can be measured.
  TextInsertion outcome = TextInsertion::SentWithoutConfirmation();
  if (promise->Served()) outcome = co_await ConfirmAsync(window, target, before, timing, checkFocus);
  if (Log)
    Log(QStringLiteral("вставка: после Ctrl+V окно ") + WindowOf(with_.Foreground()) + QStringLiteral(", длина ") +
        LengthText(LengthOf(target)) + QStringLiteral(", итог ") + outcome.Name() +
        (promise->Served() ? QString() : QStringLiteral(" (текст из буфера так и не прочитан)")));
  co_return outcome;
}

QCoro::Task<> WindowsTextInserter::GiveBackAsync(WindowsClipboard::Content saved, DWORD ours, const PromisedPaste* promise) {
  // Another program holding the clipboard (a clipboard manager, a remote desktop's sync) is waited
  // for; one that wrote to it since has the newer content, which stays.
  for (int attempt = 1;; ++attempt) {
    const DWORD now = with_.ClipboardSequence();
    if (now != ours && !promise->StillRendered(now)) co_return;
    if (clipboard_.TryRestore(saved)) co_return;
    // A restore that emptied the clipboard and failed after left it as this paste's own.
    ours = with_.ClipboardSequence();
    if (attempt == WindowsClipboard::GiveBackAttempts) break;
    co_await with_.Delay(WindowsClipboard::GiveBackStepMilliseconds);
  }
  if (Log) Log(QStringLiteral("вставка: буфер обмена не вернулся пользователю — его держит другое приложение"));
  if (ClipboardNotGivenBack) ClipboardNotGivenBack();
}

QCoro::Task<TextInsertion> WindowsTextInserter::TypeAsync(QString text, HWND window, std::shared_ptr<Target> target,
                                                           bool checkFocus, Timing timing, int pasteDelay,
                                                           std::function<void()> sent) {
  // Typed keys never touch the clipboard.
  if (pasteDelay >= 1) co_await with_.Delay(pasteDelay);
  if (!co_await with_.ModifierWait()) co_return TextInsertion::ClipboardOnly(ModifiersHeld);
  if (with_.Foreground() != window) co_return TextInsertion::ClipboardOnly(kWindowChanged);
  if (checkFocus && !FocusMatches(target)) co_return TextInsertion::ClipboardOnly(kFieldChanged);
  const auto before = LengthOf(target);
  with_.Typist(text);
  if (sent) sent();
  co_return co_await ConfirmAsync(window, target, before, timing, checkFocus);
}

QCoro::Task<TextInsertion> WindowsTextInserter::ConfirmAsync(HWND window, std::shared_ptr<Target> target,
                                                              std::optional<std::int32_t> before, Timing timing,
                                                              bool checkFocus) {
  if (with_.Foreground() != window) co_return TextInsertion::SentWithoutConfirmation();
  if (!target) co_return TextInsertion::InsertedBlind();
  if (!before) co_return TextInsertion::SentWithoutConfirmation();
  for (std::int32_t attempt = 0; attempt <= timing.Attempts; ++attempt) {
    if (with_.Foreground() != window) co_return TextInsertion::SentWithoutConfirmation();
    if (checkFocus && !FocusMatches(target)) co_return TextInsertion::SentWithoutConfirmation();
    const auto length = LengthOf(target);
    if (!length) co_return TextInsertion::SentWithoutConfirmation();
    if (*length > *before) co_return TextInsertion::Inserted();
    if (attempt < timing.Attempts) co_await with_.Delay(timing.StepMilliseconds);
  }
  co_return TextInsertion::SentWithoutConfirmation();
}

bool WindowsTextInserter::LeaveInClipboard(const QString& text) {
  if (text.isNull()) throw std::invalid_argument("text");
  if (!clipboard_.TrySetUnrecordedText(text)) throw SystemFailureException::Busy(ClipboardBusy);
  return true;
}

std::shared_ptr<WindowsTextInserter::Target> WindowsTextInserter::FocusedTarget() {
  try {
    return reader_->FocusedTarget();
  } catch (const SystemFailureException&) {
    return nullptr;
  }
}

bool WindowsTextInserter::FocusMatches(const std::shared_ptr<Target>& target) {
  if (!target) return true;
  const auto now = FocusedTarget();
  return now && target->IsSame(now.get());
}

std::optional<std::int32_t> WindowsTextInserter::LengthOf(const std::shared_ptr<Target>& target) {
  if (!target) return std::nullopt;
  try {
    return target->CurrentLength();
  } catch (const SystemFailureException&) {
    return std::nullopt;
  }
}

UINT WindowsTextInserter::SendCtrlV() { return SendChord(0x56, 0); }

UINT WindowsTextInserter::SendCtrlEnd() { return SendChord(0x23, KEYEVENTF_EXTENDEDKEY); }

void WindowsTextInserter::TypeAsKeystrokes(const QString& text) {
  std::vector<INPUT> keys;
  keys.reserve(2 * static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) {
    if (unit == u'\r') continue;
    if (unit == u'\n') {
      keys.push_back(KeyboardInput::KeyWithScan(0x0D, true));
      keys.push_back(KeyboardInput::KeyWithScan(0x0D, false));
    } else {
      keys.push_back(Unit(unit.unicode(), true));
      keys.push_back(Unit(unit.unicode(), false));
    }
  }
  if (!keys.empty()) NativeMethods::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

QString WindowsTextInserter::WindowOf(HWND window) {
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  return NativeMethods::ProcessNameOf(processId) + QStringLiteral(" [") + NativeMethods::WindowClass(window) +
         QStringLiteral("]");
}
