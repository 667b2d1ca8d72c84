#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

class Desktop;
struct Hook;
struct Hotkey;

// One key as it enters the desk: from the user (the driver) or injected by a program.
struct KeyInput {
  WORD vk = 0;
  WORD scan = 0;
  bool up = false;
  bool extended = false;
  bool injected = false;
  ULONG_PTR extraInfo = 0;
  // The key changes on a desktop the program's windows and hooks are not on (the secure desktop of
  // Win+L, Ctrl+Alt+Del or an elevation prompt): only the key state follows it.
  bool unheard = false;
};

// One mouse report: Windows' MOUSEEVENTF_ flags.
struct MouseInput {
  DWORD flags = 0;
  DWORD mouseData = 0;
  bool injected = false;
  ULONG_PTR extraInfo = 0;
};

using InputEvent = std::variant<KeyInput, MouseInput>;

// The desk's raw input thread: every key and mouse report of the desktop passes through it, one at
// a time, in the order Windows keeps.
//
// SendInput only enqueues and answers the count at once: the program's hook thread calls it and
// must not wait for itself. Per key event, in order:
//  1. the event is stamped with the desk time, which also becomes the last input time;
//  2. the low-level keyboard hooks run newest first, each as a call sent to its installing thread
//     and waited for up to `hookTimeoutMs` of real time. A time-out passes the key on; after
//     `dropAfter` time-outs in a row the hook is removed without a word, as Windows does;
//  3. a hook answering non-zero swallows the key: no later hook, no key state, no application;
//  4. the key state changes (Caps Lock and Num Lock toggle on their presses);
//  5. raw input reaches the windows registered for it;
//  6. a key-down matching a registered hotkey posts WM_HOTKEY to its window and goes no further;
//     MOD_NOREPEAT drops auto-repeats; Windows' own combinations (Win+Space) switch the layout;
//  7. Windows' reactions: Win tapped alone opens the Start menu, Alt tapped alone the menu bar;
//     any key in between (the unassigned 0xE8 included) prevents it;
//  8. the key reaches the foreground window.
// A hook that throws counts as passing the key; the input thread never dies of it.
class InputThread {
 public:
  explicit InputThread(Desktop& desk);
  ~InputThread();
  void Stop();

  // Queues events in one piece (desk lock held), so one SendInput is never interleaved.
  void EnqueueLocked(std::vector<InputEvent> events);
  // Waits until every queued event has passed the whole pipeline.
  void WaitIdle();

 private:
  void Run();
  void ProcessKey(const KeyInput& key);
  void ProcessMouse(const MouseInput& mouse);
  // The hook's answer, or none when it did not answer in time.
  std::optional<LRESULT> CallHook(const Hook& hook, WPARAM message, const KBDLLHOOKSTRUCT& data);
  // Posts WM_HOTKEY to the hotkey's window (desk lock held); answers the owner's poke.
  std::function<void()> PostHotkeyLocked(const Hotkey& hotkey, const MSG& message);
  // Posts WM_INPUT to the windows registered for the usage: in front, or as input sinks.
  void PostRawInputLocked(USHORT usage, const RAWINPUT& report, DWORD time, std::vector<std::function<void()>>& pokes);

  Desktop& desk_;
  std::deque<InputEvent> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::condition_variable_any work_;
  std::condition_variable_any idle_;
  // Whether Win (Alt) went down with nothing pressed since.
  bool winAlone_ = false;
  bool altAlone_ = false;
  std::thread thread_;
};

}  // namespace desk
