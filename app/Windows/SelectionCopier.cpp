#include "Windows/SelectionCopier.h"

#include <chrono>
#include <thread>
#include <vector>

#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"
#include "Windows/ConsoleWindows.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/RichTextRuns.h"
#include "Windows/Win32/NativeMethods.h"

using KeyboardInput::KeyWithScan;

namespace {

bool Down(UINT vk) { return (NativeMethods::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

// Control+C as a copy whatever the user holds (a held dictation's Control+Alt, say), leaving the
// user's keys as they are held: a held Control is neither pressed nor let up, the other held
// modifiers are let up before the copy and put down again after it, with an unassigned key behind
// them so that their own release later opens no menu.
void SendCopy() {
  std::vector<INPUT> keys;
  std::vector<WORD> held;
  for (const UINT vk : {VK_LSHIFT, VK_RSHIFT, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
    if (Down(vk)) held.push_back(static_cast<WORD>(vk));
  for (const WORD vk : held) keys.push_back(KeyWithScan(vk, false));
  const bool control = Down(VK_CONTROL);
  if (!control) keys.push_back(KeyWithScan(0x11, true));
  keys.push_back(KeyWithScan(0x43, true));
  keys.push_back(KeyWithScan(0x43, false));
  if (!control) keys.push_back(KeyWithScan(0x11, false));
  for (const WORD vk : held) keys.push_back(KeyWithScan(vk, true));
  if (!held.empty()) {
    keys.push_back(KeyWithScan(0xE8, true));
    keys.push_back(KeyWithScan(0xE8, false));
  }
  NativeMethods::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

}  // namespace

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

  SendCopy();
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
  if (NativeMethods::GetClipboardSequenceNumber() != before) GiveBack(*saved);
  return selection;
}

void SelectionCopier::GiveBack(const WindowsClipboard::Content& saved) {
  // Another program holding the clipboard is waited for; one that wrote to it since the copy has
  // the newer content, which stays.
  DWORD ours = NativeMethods::GetClipboardSequenceNumber();
  for (int attempt = 1;; ++attempt) {
    if (NativeMethods::GetClipboardSequenceNumber() != ours) return;
    if (clipboard_.TryRestore(saved)) return;
    // A restore that emptied the clipboard and failed after left it as the copy's own.
    ours = NativeMethods::GetClipboardSequenceNumber();
    if (attempt == WindowsClipboard::GiveBackAttempts) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(WindowsClipboard::GiveBackStepMilliseconds));
  }
  log_(QStringLiteral("копия выделенного: буфер обмена не вернулся пользователю — его держит другое приложение"));
  if (ClipboardNotGivenBack) ClipboardNotGivenBack();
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
