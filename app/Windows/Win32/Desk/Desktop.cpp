/*
 * Keeps the desk's thread queues, windows and foreground, with Linux thread ids standing for
 * Windows ones. PostLocked and SendLocked queue work for a thread, wake it and answer a poke that
 * the caller runs after releasing mu; Retrieve, running on the receiving thread, takes the work
 * out again. Advance moves the clock, wakes the threads and uses WaitSettled to let their loops
 * catch up. Reset swaps in a new desk, while a thread's record appears at its first use of a desk
 * and goes when the thread ends.
 */
#include "Windows/Win32/Desk/Desktop.h"

#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/ClipboardBridge.h"
#include "Windows/Win32/Desk/InputThread.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

// Guards current and retired. Desks are also built under it, and it is not recursive, so nothing
// in the constructor may call Current().
std::mutex currentMu;
std::unique_ptr<Desktop> current;
// Desks replaced by Reset: a thread may still wait in one, so none is freed before exit.
std::vector<std::unique_ptr<Desktop>> retired;
// Guards the two fields below, which outlive any single desk. It may be taken while a desk's mu is
// held, never the other way round, or the two could deadlock.
std::mutex uiMu;
u32 uiTid = 0;
std::function<void()> uiPoke;

// Forgets the thread in the desk when it ends, as Windows destroys a thread's windows and hooks.
struct ThreadRegistration {
  // Zero until CurrentThreadLocked makes a record, so a thread that never used a desk does not
  // create one through Current() as it exits.
  u32 tid = 0;
  ~ThreadRegistration() {
    if (tid != 0) Desktop::Current().ThreadEnded(tid);
  }
};
thread_local ThreadRegistration registration;

// A null window accepts every message and a range of 0 to 0 accepts every number; otherwise both
// ends of the range are included.
bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  if (window != nullptr && message.hwnd != window) return false;
  return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

// Works on UTF-16 units, not characters: a character outside the basic plane is two units and
// prints as two question marks.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

}  // namespace

Desktop::Desktop() {
  selfPid = static_cast<u32>(getpid());
  processes[selfPid] = Process{selfPid, 0, u"C:\\Pelkovox\\Pelkovox.exe", true, true, 0x2000, processObjects.NextStart()};
  hotkeys.push_back(Hotkey{kSystemPid, nullptr, 0, MOD_WIN, 0x20, false});
  // Comes last in the constructor, so the process list and hotkeys are filled before the input
  // thread gets its reference to the desk.
  input_ = std::make_unique<InputThread>(*this);
}

// Input goes first, while the state it refers to still exists. The destructor has to be defined
// here because the header only forward-declares InputThread.
Desktop::~Desktop() { input_.reset(); }

Desktop& Desktop::Current() {
  std::lock_guard lock(currentMu);
  if (!current) current = std::make_unique<Desktop>();
  return *current;
}

void Desktop::Reset() {
  std::lock_guard lock(currentMu);
  if (current) {
    // A retired desk is not destroyed until exit, so its destructor cannot be relied on to end its
    // input here.
    current->input_->Stop();
    retired.push_back(std::move(current));
  }
  current = std::make_unique<Desktop>();
  // A fresh desk's clipboard is empty, and so is the toolkit's: nothing from before can be pasted.
  ShowInToolkit(std::nullopt);
}

void Desktop::SetUiPoke(std::function<void()> poke) {
  {
    // Must run on the UI thread, whose id is recorded here. The inner scope releases uiMu before
    // mu is taken, which keeps the lock order.
    std::lock_guard lock(uiMu);
    uiTid = static_cast<u32>(gettid());
    uiPoke = poke;
  }
  Desktop& desk = Current();
  std::lock_guard lock(desk.mu);
  if (Thread* thread = desk.FindThread(desk.CurrentTid())) thread->poke = std::move(poke);
}

// An overdue timer gives 0, not a negative delay: with the earliest due at 1500, the answer is 300
// at time 1200 and 0 at time 1600.
std::optional<std::int64_t> Desktop::NextTimerDelay() {
  std::lock_guard lock(mu);
  const Thread* thread = FindThread(CurrentTid());
  if (thread == nullptr || thread->timers.empty()) return std::nullopt;
  std::int64_t next = thread->timers.front().due;
  for (const auto& timer : thread->timers) next = std::min(next, timer.due);
  return std::max<std::int64_t>(0, next - clock.Now());
}

u32 Desktop::CurrentTid() const { return static_cast<u32>(gettid()); }

Thread& Desktop::CurrentThreadLocked() {
  const u32 tid = CurrentTid();
  auto& slot = threads[tid];
  if (!slot) {
    slot = std::make_shared<Thread>();
    slot->tid = tid;
    slot->pid = selfPid;
    // Arms the thread-local destructor, so this record and the thread's windows are removed when
    // the thread exits.
    registration.tid = tid;
    std::lock_guard ui(uiMu);
    if (tid == uiTid) slot->poke = uiPoke;
  }
  return *slot;
}

Thread* Desktop::FindThread(u32 tid) {
  const auto found = threads.find(tid);
  return found == threads.end() ? nullptr : found->second.get();
}

Window* Desktop::FindWindow(HWND handle) {
  const auto found = windows.find(handle);
  return found == windows.end() ? nullptr : &found->second;
}

// The answered poke is empty for a thread that has none, so it has to be tested before it is run.
std::function<void()> Desktop::PostLocked(Thread& thread, const MSG& message) {
  thread.posted.push_back(message);
  thread.wake.notify_all();
  return thread.poke;
}

std::function<void()> Desktop::SendLocked(Thread& thread, std::function<void()> call) {
  thread.sent.push_back(std::move(call));
  thread.wake.notify_all();
  return thread.poke;
}

// The lock must be held on entry and is held again on return. Each pass looks for sent calls, then
// posted messages, then the quit request, then due timers, so a timer is seen only when nothing
// ahead of it fits.
int Desktop::Retrieve(std::unique_lock<std::mutex>& lock, Thread& thread, MSG* message, HWND window, UINT first,
                      UINT last, bool remove, bool wait) {
  // From its first GetMessageW the thread runs a loop the desk waits for: also while it handles
  // the messages that kept it from ever waiting yet.
  if (wait) thread.loops = true;
  for (;;) {
    if (!thread.sent.empty()) {
      // The call leaves the queue before it runs, so a nested Retrieve cannot run it twice. It
      // runs unlocked because it may use the desk itself, and the search then restarts since the
      // queues may have changed.
      auto call = std::move(thread.sent.front());
      thread.sent.pop_front();
      lock.unlock();
      call();
      lock.lock();
      continue;
    }
    const auto posted = std::find_if(thread.posted.begin(), thread.posted.end(),
                                     [&](const MSG& m) { return Matches(m, window, first, last); });
    if (posted != thread.posted.end()) {
      *message = *posted;
      if (remove) thread.posted.erase(posted);
      thread.lastMessageTime = message->time;
      return message->message == WM_QUIT ? 0 : 1;
    }
    const std::int64_t now = clock.Now();
    // Quit waits until the posted queue is entirely empty: even a message the filter passes over
    // holds it back.
    if (thread.quit && thread.posted.empty()) {
      *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(thread.quitCode), 0, static_cast<DWORD>(now), {}, 0};
      if (remove) thread.quit = false;
      return 0;
    }
    Timer* due = nullptr;
    for (auto& timer : thread.timers) {
      const bool fits = window == nullptr || timer.window == window;
      const bool inRange = (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
      if (fits && inRange && timer.due <= now && (due == nullptr || timer.due < due->due)) due = &timer;
    }
    if (due != nullptr) {
      *message = MSG{due->window, WM_TIMER, due->id, 0, static_cast<DWORD>(now), {}, 0};
      // Counts from now rather than from the missed due time, so late periods merge. With an
      // interval of 100 and a due time of 1000, a jump to 1350 gives one message and a next due
      // time of 1450.
      if (remove) due->due = now + due->interval;
      thread.lastMessageTime = message->time;
      return 1;
    }
    if (!wait) return -1;
    // Both steps happen under the lock, and WaitSettled can check the flag only once the wait
    // below has released it.
    thread.waiting = true;
    settled_.notify_all();
    // Real time brings no timer due under a manual clock, so that wait has no deadline and relies
    // on WakeAllLocked. A spurious wake does no harm, because the loop checks everything again.
    if (!thread.timers.empty() && !clock.IsManual()) {
      std::int64_t next = thread.timers.front().due;
      for (const auto& timer : thread.timers) next = std::min(next, timer.due);
      thread.wake.wait_until(lock, clock.RealDeadline(next));
    } else {
      thread.wake.wait(lock);
    }
    thread.waiting = false;
  }
}

void Desktop::ThreadEnded(u32 tid) {
  std::lock_guard lock(mu);
  const auto found = threads.find(tid);
  if (found == threads.end()) return;
  for (auto it = windows.begin(); it != windows.end();) {
    if (it->second.tid == tid) {
      const HWND gone = it->first;
      std::erase(zOrder, gone);
      // Matches by window, so the system's Win+Space entry, which has none, survives every thread.
      std::erase_if(hotkeys, [gone](const Hotkey& h) { return h.window == gone; });
      // No other window moves up: the desk has no foreground until SetForegroundLocked runs again,
      // and no event reports the loss.
      if (foreground == gone) foreground = nullptr;
      it = windows.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(hooks, [tid](const Hook& h) { return h.tid == tid; });
  std::erase_if(rawInput, [tid](const RawInputTarget& r) { return r.tid == tid; });
  std::erase_if(winEventHooks, [tid](const WinEventHook& h) { return h.tid == tid; });
  threads.erase(found);
}

std::int64_t Desktop::LayoutOfLocked(u32 tid) {
  Thread* thread = FindThread(tid);
  if (thread != nullptr && thread->layout != nullptr) return reinterpret_cast<std::intptr_t>(thread->layout);
  return installedLayouts.empty() ? 0 : installedLayouts.front();
}

void Desktop::SystemComboLocked(const Hotkey& combo) {
  if (combo.key != VK_SPACE || combo.modifiers != MOD_WIN || installedLayouts.empty()) return;
  Window* front = FindWindow(foreground);
  Thread* thread = front == nullptr ? nullptr : FindThread(front->tid);
  if (thread == nullptr) return;
  const auto current = std::find(installedLayouts.begin(), installedLayouts.end(), LayoutOfLocked(front->tid));
  // Wraps at the end: with the default three layouts, a thread on the third goes back to the
  // first. A thread whose layout is no longer installed also goes to the first.
  const auto next = current == installedLayouts.end() || current + 1 == installedLayouts.end() ? installedLayouts.begin()
                                                                                                : current + 1;
  thread->layout = reinterpret_cast<HKL>(static_cast<std::intptr_t>(*next));
}

std::vector<std::function<void()>> Desktop::SetForegroundLocked(HWND window) {
  std::vector<std::function<void()>> pokes;
  // Focusing the window already in front raises no event.
  if (window == foreground) return pokes;
  foreground = window;
  std::erase(zOrder, window);
  zOrder.insert(zOrder.begin(), window);
  const DWORD time = static_cast<DWORD>(clock.Now());
  const u32 eventThread = FindWindow(window) != nullptr ? FindWindow(window)->tid : 0;
  for (const auto& hook : winEventHooks) {
    if (EVENT_SYSTEM_FOREGROUND < hook.eventMin || EVENT_SYSTEM_FOREGROUND > hook.eventMax) continue;
    Thread* owner = FindThread(hook.tid);
    if (owner == nullptr) continue;
    // The hook is captured by value, so the queued call stays valid if winEventHooks changes
    // before the owner thread runs it.
    pokes.push_back(SendLocked(*owner, [hook, window, eventThread, time] {
      try {
        hook.proc(hook.handle, EVENT_SYSTEM_FOREGROUND, window, 0, 0, eventThread, time);
      } catch (...) {
        // A failing callback costs its own event only.
      }
    }));
  }
  return pokes;
}

HRAWINPUT Desktop::KeepRawReportLocked(const RAWINPUT& report) {
  // Reports nobody reads are dropped oldest first, so a window that never reads cannot grow them.
  if (rawReports.size() >= 1024) rawReports.erase(rawReports.begin());
  // Handles only grow and the map is sorted by handle, which is why its first entry is the oldest
  // report.
  const auto handle = NewHandle<HRAWINPUT>();
  rawReports[handle] = report;
  return handle;
}

std::vector<std::function<void()>> Desktop::WakeAllLocked() {
  std::vector<std::function<void()>> pokes;
  for (auto& [tid, thread] : threads) {
    thread->wake.notify_all();
    if (thread->poke) pokes.push_back(thread->poke);
  }
  return pokes;
}

void Desktop::Advance(std::int64_t ms) {
  std::vector<std::function<void()>> pokes;
  {
    std::lock_guard lock(mu);
    clock.Advance(ms);
    pokes = WakeAllLocked();
    // The fake programs do what came due meanwhile: a slow one reads the clipboard for its paste.
    ReadDuePastesLocked(*this, pokes);
  }
  // Run after mu is released, since a poke may come straight back into the desk.
  for (const auto& poke : pokes) poke();
  WaitSettled();
}

void Desktop::WaitSettled() {
  const u32 self = CurrentTid();
  std::unique_lock lock(mu);
  // Waits on the threads themselves, however slow a loaded machine makes them; the bound only
  // keeps a desk that never settles from hanging the test run.
  settled_.wait_for(lock, std::chrono::seconds(60), [&] {
    const std::int64_t now = clock.Now();
    for (const auto& [tid, thread] : threads) {
      // A thread that has work waiting counts even before it first waits in its loop.
      const bool work = !thread->posted.empty() || !thread->sent.empty();
      // Skips the caller, which cannot wait in its own loop while it is here, threads that neither
      // loop nor have work, and fake threads, whose ids belong to no real thread.
      if (tid == self || (!thread->loops && !work) || tid >= kFirstFakeTid) continue;
      const bool due = std::any_of(thread->timers.begin(), thread->timers.end(),
                                   [now](const Timer& t) { return t.due <= now; });
      // The flag alone is not enough: a thread that was just given work keeps waiting set until it
      // wakes and regains the lock, so its queues and timers are checked too.
      if (!thread->waiting || due || !thread->posted.empty() || !thread->sent.empty() || thread->quit) return false;
    }
    return true;
  });
}

std::string Desktop::Dump() {
  std::lock_guard lock(mu);
  std::ostringstream out;
  out << "desk at " << clock.Now() << (clock.IsManual() ? " (manual)" : "") << "\n";
  for (const auto& [pid, p] : processes)
    out << "process " << pid << " " << Narrow(p.image) << (p.alive ? "" : " (ended)") << "\n";
  for (const auto& [tid, t] : threads)
    out << "thread " << tid << " pid " << t->pid << " posted " << t->posted.size() << " sent " << t->sent.size()
        << " timers " << t->timers.size() << (t->waiting ? " waiting" : "") << "\n";
  for (const auto& [h, w] : windows)
    out << "window " << h << " '" << Narrow(w.cls) << "' thread " << w.tid << (w.visible ? " visible" : "")
        << (h == foreground ? " foreground" : "") << "\n";
  for (const auto& hook : hooks) out << "hook " << hook.handle << " thread " << hook.tid << "\n";
  for (const auto& hk : hotkeys)
    out << "hotkey pid " << hk.pid << " id " << hk.id << " mods " << hk.modifiers << " vk " << hk.key << "\n";
  out << "keys down:";
  // Only the high bit means a key is held; other bits of the state are ignored.
  for (int vk = 0; vk < 256; ++vk)
    if (keyState[vk] & 0x80) out << " " << vk;
  out << "\nstart menu " << startMenuOpens << ", menu bar " << menuBarActivations << "\n";
  return out.str();
}

}  // namespace desk
