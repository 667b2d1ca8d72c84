/*
 * Plays the user and the other programs on the desk: it launches and closes fake applications,
 * types keys, moves focus and reads back what windows received. Changes are made under the desk's
 * mu, and pokes are run after it is released. Keys pass through the desk's input thread; the
 * typing helpers then call WaitInputIdle, so their effects have normally settled when they return,
 * while injected keys and mouse input are only queued.
 */
#include "Windows/Win32/Desk/Driver.h"

#include <algorithm>
#include <mutex>

#include "Windows/Win32/Desk/InputThread.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

// Not reset with the desk, so a fake thread id is never handed out twice across desks. Launch
// advances it under the desk's mu.
u32 nextFakeTid = kFirstFakeTid;

// Call without mu held, as a poke may enter the desk. Threads without an event loop of their own
// leave empty entries, which are skipped.
void RunDriverPokes(const std::vector<std::function<void()>>& pokes) {
  for (const auto& poke : pokes)
    if (poke) poke();
}

// The scan code a US keyboard sends for a key, with 0xE000 for the extended ones.
WORD ScanOf(UINT vk) {
  // Control keys are looked up first, and the generic Shift, Ctrl and Alt codes take the scan
  // codes of the left-hand keys. Other keys use the US table whatever layouts are installed, and
  // an unknown key gives 0.
  for (const auto& control : ControlKeys())
    if (control.vk == vk) return control.scan;
  if (vk == VK_SHIFT) return 0x2A;
  if (vk == VK_CONTROL) return 0x1D;
  if (vk == VK_MENU) return 0x38;
  const KeyDef* key = FindLayout(kEnUs)->ByVk(static_cast<WORD>(vk));
  return key == nullptr ? 0 : key->scan;
}

}  // namespace

App Driver::LaunchApp(const AppSpec& spec) { return Launch(spec, 0); }

// The new process gets the old id but a new start time, thread and window, so the id alone no
// longer tells the two apart.
App Driver::ReusePid(const App& app, const AppSpec& spec) {
  CloseApp(app);
  return Launch(spec, app.pid);
}

void Driver::SetOwnIntegrity(DWORD level) {
  std::lock_guard lock(Desk().mu);
  Desk().processes[Desk().selfPid].integrity = level;
}

// A new process (with the given id, or the next free one for 0), its thread and its window.
App Driver::Launch(const AppSpec& spec, u32 pid) {
  Desktop& desk = Desk();
  std::vector<std::function<void()>> pokes;
  App app;
  {
    std::lock_guard lock(desk.mu);
    app.pid = pid;
    if (app.pid == 0) {
      // Steps over the test program's real id: if that is 20000 and the counter is there too, the
      // app gets 20004 and the counter moves to 20008.
      app.pid = desk.nextFakePid;
      desk.nextFakePid += 4;
      if (app.pid == desk.selfPid) app.pid = std::exchange(desk.nextFakePid, desk.nextFakePid + 4);
    }
    desk.processes[app.pid] = Process{app.pid,          spec.parentPid, spec.image,
                                      false,            true,           spec.integrity,
                                      desk.processObjects.NextStart()};
    app.tid = nextFakeTid++;
    auto thread = std::make_shared<Thread>();
    thread->tid = app.tid;
    thread->pid = app.pid;
    desk.threads[app.tid] = thread;
    Window window;
    window.handle = desk.NewHandle<HWND>();
    window.cls = spec.cls;
    window.title = spec.title;
    window.tid = app.tid;
    window.pid = app.pid;
    window.visible = true;
    window.fake = true;
    desk.windows[window.handle] = window;
    app.window = window.handle;
    // The window must already be in the map, because the foreground event looks up its thread
    // there and would report 0 otherwise.
    pokes = desk.SetForegroundLocked(app.window);
  }
  RunDriverPokes(pokes);
  return app;
}

App Driver::Notepad() {
  return LaunchApp(AppSpec{u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad", u"Notepad"});
}

App Driver::WordPad() {
  return LaunchApp(AppSpec{u"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe", u"Document - WordPad", u"WordPadClass"});
}

App Driver::Browser() {
  return LaunchApp(AppSpec{u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"New Tab - Google Chrome",
                           u"Chrome_WidgetWin_1"});
}

App Driver::Console() {
  return LaunchApp(AppSpec{u"C:\\Windows\\System32\\conhost.exe", u"Command Prompt", u"ConsoleWindowClass"});
}

App Driver::Terminal() {
  return LaunchApp(AppSpec{u"C:\\Program Files\\WindowsApps\\WindowsTerminal.exe", u"Windows PowerShell",
                           u"CASCADIA_HOSTING_WINDOW_CLASS"});
}

void Driver::Focus(HWND window) {
  Desktop& desk = Desk();
  std::vector<std::function<void()>> pokes;
  {
    std::lock_guard lock(desk.mu);
    // A handle that is unknown or already closed is ignored, so it cannot enter the z-order.
    if (desk.FindWindow(window) != nullptr) pokes = desk.SetForegroundLocked(window);
  }
  RunDriverPokes(pokes);
}

void Driver::CloseApp(const App& app) {
  Desktop& desk = Desk();
  {
    std::lock_guard lock(desk.mu);
    // The entry stays in the list, marked as ended, until ReusePid overwrites it.
    if (auto process = desk.processes.find(app.pid); process != desk.processes.end()) process->second.alive = false;
  }
  // ThreadEnded locks mu itself, so the block above has to release it first.
  desk.ThreadEnded(app.tid);
  // A process that ended plays nothing any more.
  StopApp(app.pid);
}

void Driver::RefuseLayoutSwitch(HWND window, bool refuse) {
  std::lock_guard lock(Desk().mu);
  if (Window* found = Desk().FindWindow(window)) found->refusesLayoutSwitch = refuse;
}

void Driver::RefuseRawInput(bool refuse) {
  std::lock_guard lock(Desk().mu);
  Desk().refusesRawInput = refuse;
}

void Driver::Key(UINT vk, bool up) {
  const WORD scan = ScanOf(vk);
  {
    Desktop& desk = Desk();
    std::lock_guard lock(desk.mu);
    // Splits the scan code into its low byte and the extended flag: 0xE04D is sent as 0x4D with
    // the flag set, 0x2A as itself without it.
    desk.input().EnqueueLocked({KeyInput{static_cast<WORD>(vk), static_cast<WORD>(scan & 0xFF), up,
                                         (scan & 0xE000) != 0, false, 0}});
  }
  // A person's keys come milliseconds apart: whatever the program does about one key (a menu
  // mask, a probe) happens before the next.
  WaitInputIdle();
}

void Driver::Press(UINT vk) { Key(vk, false); }
void Driver::Release(UINT vk) { Key(vk, true); }

void Driver::Tap(UINT vk) {
  Press(vk);
  Release(vk);
}

void Driver::ReleaseUnheard(UINT vk) {
  {
    Desktop& desk = Desk();
    std::lock_guard lock(desk.mu);
    KeyInput key{static_cast<WORD>(vk), static_cast<WORD>(ScanOf(vk) & 0xFF), true};
    key.unheard = true;
    desk.input().EnqueueLocked({key});
  }
  WaitInputIdle();
}

// Releases in reverse order, so for Ctrl, Shift, A the modifiers are still down when A comes up.
void Driver::Chord(std::initializer_list<UINT> keys) {
  for (UINT vk : keys) Press(vk);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Release(*it);
}

// Sends only key-down events, as a held key does; the key stays down until Release.
void Driver::Repeat(UINT vk, int n) {
  for (int i = 0; i < n; ++i) Press(vk);
}

// Marks the key as injected and returns without waiting; call WaitInputIdle before checking its
// effect. KeyInput takes an up flag, hence the negated argument.
void Driver::InjectAsOtherApp(UINT vk, bool down, ULONG_PTR extraInfo) {
  const WORD scan = ScanOf(vk);
  Desktop& desk = Desk();
  std::lock_guard lock(desk.mu);
  desk.input().EnqueueLocked({KeyInput{static_cast<WORD>(vk), static_cast<WORD>(scan & 0xFF), !down,
                                       (scan & 0xE000) != 0, true, extraInfo}});
}

void Driver::Mouse(DWORD flags, DWORD data) {
  Desktop& desk = Desk();
  std::lock_guard lock(desk.mu);
  desk.input().EnqueueLocked({MouseInput{flags, data, false, 0}});
}

void Driver::WaitInputIdle() {
  // Hook threads may answer a key with keys of their own; wait until the desk is quiet.
  for (int round = 0; round < 8; ++round) {
    // Threads can queue new keys while they settle, so the input is waited for again afterwards.
    Desk().input().WaitIdle();
    Desk().WaitSettled();
    Desk().input().WaitIdle();
    std::lock_guard lock(Desk().mu);
    bool quiet = true;
    // Threads that have never run a message loop are left out, since nothing may ever empty their
    // queues.
    for (const auto& [tid, thread] : Desk().threads)
      if (thread->loops && (!thread->posted.empty() || !thread->sent.empty())) quiet = false;
    if (quiet) return;
  }
}

int Driver::StartMenuOpens() {
  std::lock_guard lock(Desk().mu);
  return Desk().startMenuOpens;
}

int Driver::MenuBarActivations() {
  std::lock_guard lock(Desk().mu);
  return Desk().menuBarActivations;
}

// Answers a copy taken under the lock. A closed window has lost its record, so it gives the same
// empty list as one that received nothing.
std::vector<DeliveredKey> Driver::DeliveredKeys(HWND window) {
  std::lock_guard lock(Desk().mu);
  const Window* found = Desk().FindWindow(window);
  return found == nullptr ? std::vector<DeliveredKey>() : found->keys;
}

std::vector<MSG> Driver::HotkeysReceived(HWND window) {
  std::lock_guard lock(Desk().mu);
  const Window* found = Desk().FindWindow(window);
  return found == nullptr ? std::vector<MSG>() : found->hotkeys;
}

void Driver::InstallLayout(std::int64_t hkl) {
  std::lock_guard lock(Desk().mu);
  auto& installed = Desk().installedLayouts;
  // Duplicates are refused because Win+Space finds the current layout by its first match: in A, B,
  // A, C it would circle between A and B and never reach C.
  if (FindLayout(hkl) != nullptr && std::find(installed.begin(), installed.end(), hkl) == installed.end()) {
    installed.push_back(hkl);
  }
}

// Threads already using the layout keep it until their next switch. Removing the first entry
// changes the default for threads with no layout of their own.
void Driver::RemoveLayout(std::int64_t hkl) {
  std::lock_guard lock(Desk().mu);
  std::erase(Desk().installedLayouts, hkl);
}

// Applies to the window's whole thread and does not require the layout to be installed. Passing 0
// returns the thread to the first installed one.
void Driver::SetAppLayout(HWND window, std::int64_t hkl) {
  std::lock_guard lock(Desk().mu);
  const Window* found = Desk().FindWindow(window);
  if (found == nullptr) return;
  if (Thread* thread = Desk().FindThread(found->tid)) thread->layout = reinterpret_cast<HKL>(static_cast<std::intptr_t>(hkl));
}

std::int64_t Driver::AppLayout(HWND window) {
  std::lock_guard lock(Desk().mu);
  const Window* found = Desk().FindWindow(window);
  return found == nullptr ? 0 : Desk().LayoutOfLocked(found->tid);
}

// The mask keeps Alt, Ctrl, Shift and Win and drops MOD_NOREPEAT, so 0x4006 is stored as 6.
void Driver::HoldComboAsOtherApp(UINT modifiers, UINT vk) {
  std::lock_guard lock(Desk().mu);
  // The holder is a program of its own, beside the applications the test launched.
  Desk().hotkeys.push_back(Hotkey{Desk().nextFakePid, nullptr, 1, modifiers & 0xF, vk, false});
  // Moves on so that an application launched later cannot share the holder's process id.
  Desk().nextFakePid += 4;
}

void Driver::SetAcceptsModifierOnlyHotkeys(bool accepts) {
  std::lock_guard lock(Desk().mu);
  Desk().acceptsModifierOnlyHotkeys = accepts;
}

// The owners are not told: no message is posted and no callback runs.
void Driver::DropKeyboardHooks() {
  std::lock_guard lock(Desk().mu);
  Desk().hooks.clear();
}

void Driver::SetHookTimeout(int ms, int dropAfter) {
  std::lock_guard lock(Desk().mu);
  Desk().hookTimeoutMs = ms;
  Desk().dropAfter = dropAfter;
}

int Driver::KeyboardHookCount() {
  std::lock_guard lock(Desk().mu);
  return static_cast<int>(Desk().hooks.size());
}

void Driver::UseManualClock() { Desk().clock.UseManual(); }

// The calling thread is not waited for, so its own due timers stay pending until it takes its
// messages.
void Driver::Advance(std::int64_t ms) { Desk().Advance(ms); }

std::string Driver::Dump() { return Desk().Dump(); }

}  // namespace desk
