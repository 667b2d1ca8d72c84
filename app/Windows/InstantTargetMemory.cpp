#include "Windows/InstantTargetMemory.h"

#include <QCoro/QCoroTimer>

#include <chrono>

#include "Foundation/OnboardingPractice.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// FILETIME counts from 1601; the program's ticks count from year 1.
constexpr std::int64_t kTicksBefore1601 = 504911232000000000;

// The start of the process behind an open handle, or nothing.
std::optional<std::int64_t> StartOf(HANDLE process) {
  FILETIME creation{}, exit{}, kernel{}, user{};
  if (!NativeMethods::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return std::nullopt;
  return static_cast<std::int64_t>((std::uint64_t{creation.dwHighDateTime} << 32) | creation.dwLowDateTime) +
         kTicksBefore1601;
}

// The start of the process with this id, or nothing when it cannot be opened.
std::optional<std::int64_t> StartOfProcess(DWORD processId) {
  const HANDLE process = NativeMethods::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, processId);
  if (process == nullptr) return std::nullopt;
  const auto start = StartOf(process);
  NativeMethods::CloseHandle(process);
  return start;
}

}  // namespace

std::optional<InstantTargetMemory> InstantTargetMemory::Capture(UiaTextReader* reader) {
  const HWND window = NativeMethods::GetForegroundWindow();
  if (window == nullptr) return std::nullopt;
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  if (processId == NativeMethods::GetCurrentProcessId() && !OnboardingPractice::IsActive()) return std::nullopt;
  const HANDLE process = NativeMethods::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, processId);
  if (process == nullptr) return std::nullopt;
  std::optional<InstantTargetMemory> target;
  try {
    InstantTargetMemory captured;
    if (reader != nullptr) captured.Element = reader->FocusedTarget();
    const auto start = StartOf(process);
    if (start && NativeMethods::GetForegroundWindow() == window) {
      captured.Window = window;
      captured.ProcessId = processId;
      captured.ProcessStart = *start;
      target = std::move(captured);
    }
  } catch (const SystemFailureException&) {
    // No target: insertion falls back to the focus it finds then.
  }
  NativeMethods::CloseHandle(process);
  return target;
}

std::optional<InstantTargetMemory> InstantTargetMemory::CaptureUnderCursor(UiaTextReader* reader, double x, double y) {
  const HWND under = NativeMethods::WindowFromPoint(NativeMethods::ScreenPoint(x, y));
  if (under == nullptr || NativeMethods::GetAncestor(under, GA_ROOT) != NativeMethods::GetForegroundWindow())
    return std::nullopt;
  return Capture(reader);
}

bool InstantTargetMemory::ProcessAlive() const { return StartOfProcess(ProcessId) == ProcessStart; }

QCoro::Task<bool> InstantTargetMemory::Restore() const {
  DWORD owner = 0;
  NativeMethods::GetWindowThreadProcessId(Window, &owner);
  if (owner != ProcessId || StartOfProcess(ProcessId) != ProcessStart) co_return false;

  // Windows lets a program move the foreground only while it shares the input of the thread in front.
  const DWORD frontThread = NativeMethods::GetWindowThreadProcessId(NativeMethods::GetForegroundWindow(), nullptr);
  const DWORD ownThread = NativeMethods::GetCurrentThreadId();
  const bool attached = frontThread != 0 && frontThread != ownThread &&
                        NativeMethods::AttachThreadInput(ownThread, frontThread, 1) != 0;
  NativeMethods::SetForegroundWindow(Window);
  if (attached) NativeMethods::AttachThreadInput(ownThread, frontThread, 0);

  for (int tries = 0; tries < 20 && NativeMethods::GetForegroundWindow() != Window; ++tries)
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  if (NativeMethods::GetForegroundWindow() != Window) co_return false;
  if (Element) Element->RestoreFocus();
  // The program needs a moment to move its caret into the field.
  co_await QCoro::sleepFor(std::chrono::milliseconds(80));
  co_return NativeMethods::GetForegroundWindow() == Window;
}

QString InstantTargetMemory::ToString() const {
  return QStringLiteral("окно ") + NativeMethods::ProcessNameOf(ProcessId) + QStringLiteral(" [") +
         NativeMethods::WindowClass(Window) + QStringLiteral("], элемент ") +
         (Element ? Element->ToString() : QStringLiteral("нет"));
}
