#include "Windows/SelectionCopier.h"

#include <chrono>
#include <thread>

#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"
#include "Windows/ConsoleWindows.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/RichTextRuns.h"
#include "Windows/Win32/NativeMethods.h"

using KeyboardInput::KeyWithScan;

SelectionCopier::SelectionCopier(std::function<void(const QString&)> log)
    : log_(log ? std::move(log) : [](const QString&) {}) {}

SelectionCopier::Selection SelectionCopier::Copy(std::int32_t expectedLength) {
  // A Ctrl+C would stop the command running there; answer as for a field with nothing selected.
  if (ConsoleWindows::IsConsoleOrTerminal(NativeMethods::GetForegroundWindow())) return {};
  // What cannot be saved could not be given back: no Ctrl+C over a clipboard that cannot be read.
  const auto saved = clipboard_.TrySave();
  if (!saved) {
    log_(QStringLiteral("копия выделенного: буфер обмена занят, копирование пропущено"));
    return {};
  }
  const QString previous = clipboard_.TryGetText().value_or(QString());
  const DWORD before = NativeMethods::GetClipboardSequenceNumber();

  INPUT keys[4] = {KeyWithScan(0x11, true), KeyWithScan(0x43, true), KeyWithScan(0x43, false),
                   KeyWithScan(0x11, false)};
  NativeMethods::SendInput(4, keys, sizeof(INPUT));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));

  const QString copied = clipboard_.TryGetText().value_or(QString());
  QString markdown = MarkdownOf(clipboard_.TryGetRtf());
  Selection selection;
  bool same = false;
  if (!copied.isEmpty() && !previous.isEmpty()) {
    try {
      same = CoreBridge::SameHoverText(copied, previous);
    } catch (const CoreRefusedException& refusal) {
      log_(QStringLiteral("копия выделенного: ") + refusal.LogMessage());
    }
  }
  if (!same) {
    if (!markdown.isEmpty() && expectedLength > 0) {
      try {
        if (!CoreBridge::TakeStyledSelection(static_cast<std::int32_t>(markdown.size()), expectedLength)) markdown.clear();
      } catch (const CoreRefusedException& refusal) {
        log_(QStringLiteral("копия выделенного: ") + refusal.LogMessage());
        markdown.clear();
      }
    }
    selection = Selection{markdown, copied};
  }
  // Every format the user had comes back (an image or a file list as much as text).
  if (NativeMethods::GetClipboardSequenceNumber() != before) clipboard_.TryRestore(*saved);
  return selection;
}

QString SelectionCopier::MarkdownOf(const std::optional<QString>& rtf) {
  const auto runs = RichTextRuns::From(rtf);
  if (runs.isEmpty()) return {};
  QList<CoreBridge::StyledRun> styled;
  for (const auto& run : runs) styled.append({run.Text, run.FontSize, run.IsBold, run.IsItalic, false});
  try {
    return CoreBridge::StyledMarkdown(styled);
  } catch (const CoreRefusedException& refusal) {
    log_(QStringLiteral("копия выделенного: разметка не сложилась — ") + refusal.LogMessage());
    return {};
  }
}
