#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Windows/TextInsertion.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsClipboard.h"

class PromisedPaste;

// Puts a text into the focused field of another program: through the clipboard and a Ctrl+V,
// confirmed by the field growing, or typed as Unicode keys into classic consoles.
//
// The clipboard is the user's: the text goes there marked to stay out of the clipboard history,
// the cloud clipboard and clipboard monitors, and on every road, whatever the outcome, every
// format the user had there is put back (unless another program wrote to the clipboard since),
// waiting a while for a program that holds the clipboard. The program's insertions take turns, so
// each one saves what the user had, not another insertion's text.
// The text is handed over only when the target reads it, and the user's content comes back only
// after that (or after a generous bound, for a target that never reads), so a slow target never
// pastes what the user had; a text the target never read is never reported as inserted. The
// thread that pastes must keep its message loop running meanwhile.
// Text that could not be sent (NotATextField, ClipboardOnly, SentWithoutConfirmation) stays with
// the caller, who offers it again; LeaveInClipboard is the caller's explicit choice.
class WindowsTextInserter {
 public:
  using Target = UiaTextReader::UiaTarget;

  // What the inserter works with; an empty member takes Windows' own.
  struct Collaborators {
    std::function<HWND()> Foreground;                // GetForegroundWindow
    std::function<int()> PasteDelay;                 // extra milliseconds before sending; 0
    std::function<DWORD()> ClipboardSequence;        // GetClipboardSequenceNumber
    std::function<bool(HWND)> ConsoleTest;           // a classic console window
    std::function<QCoro::Task<>(int ms)> Delay;      // a timer
    std::function<void()> PasteSender;               // SendCtrlV
    std::function<void(const QString&)> Typist;      // TypeAsKeystrokes
    std::function<QCoro::Task<bool>()> ModifierWait;  // HeldModifiers::WaitForRelease
  };

  // `reader` is required and must outlive the inserter.
  explicit WindowsTextInserter(UiaTextReader* reader, Collaborators collaborators = {});

  // Run with the target just before sending; false cancels the insertion.
  std::function<bool(const Target*)> ChooseCaret;
  // Two lines per pasted insertion.
  std::function<void(const QString&)> Log;
  // The user's clipboard content could not be put back: another program held the clipboard too long.
  std::function<void()> ClipboardNotGivenBack;

  // The inserter must outlive the task. A null text throws std::invalid_argument naming "text".
  QCoro::Task<TextInsertion> InsertAsync(QString text, std::shared_ptr<Target> target);
  // `sent` runs right after the keys were sent, before any confirmation.
  QCoro::Task<TextInsertion> InsertAsync(QString text, std::shared_ptr<Target> target, std::function<void()> sent);
  // Leaves the text on the clipboard for the user; true. Throws SystemFailureException (Busy) when
  // the clipboard cannot be written, std::invalid_argument naming "text" for a null text.
  bool LeaveInClipboard(const QString& text);

  // The ClipboardOnly reasons of a clipboard another program holds and of modifier keys still held.
  static const QString ClipboardBusy;
  static const QString ModifiersHeld;

  // Control+V (Control+End) in one SendInput; answers the records Windows inserted.
  static UINT SendCtrlV();
  static UINT SendCtrlEnd();
  // Every UTF-16 unit as a Unicode key, "\n" as Enter, "\r" left out, in one SendInput.
  static void TypeAsKeystrokes(const QString& text);
  // "<process file> [<window class>]", for log lines.
  static QString WindowOf(HWND window);

 private:
  struct Timing {
    std::int32_t RestoreDelayMilliseconds = 0, StepMilliseconds = 0, Attempts = 0;
  };
  std::shared_ptr<Target> FocusedTarget();
  bool FocusMatches(const std::shared_ptr<Target>& target);
  static std::optional<std::int32_t> LengthOf(const std::shared_ptr<Target>& target);
  QCoro::Task<TextInsertion> TypeAsync(QString text, HWND window, std::shared_ptr<Target> target, bool checkFocus,
                                       Timing timing, int pasteDelay, std::function<void()> sent);
  // From the paste delay to the outcome; the clipboard holds `promise` meanwhile.
  QCoro::Task<TextInsertion> PasteAsync(HWND window, std::shared_ptr<Target> target, bool given, bool checkFocus,
                                        Timing timing, int pasteDelay, const PromisedPaste* promise,
                                        std::function<void()> sent);
  // Puts the user's content back unless another program wrote to the clipboard since.
  QCoro::Task<> GiveBackAsync(WindowsClipboard::Content saved, DWORD ours, const PromisedPaste* promise);
  QCoro::Task<TextInsertion> ConfirmAsync(HWND window, std::shared_ptr<Target> target, std::optional<std::int32_t> before,
                                          Timing timing, bool checkFocus);

  UiaTextReader* reader_;
  WindowsClipboard clipboard_;
  // The owner of the inserter's own timers and clipboard turns: an insertion waiting on a timer when
  // the inserter goes is never resumed into it, and gives up its turn at the clipboard.
  std::unique_ptr<QObject> timers_ = std::make_unique<QObject>();
  Collaborators with_;
};
