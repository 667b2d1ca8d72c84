#include <algorithm>
#include <cstring>
#include <mutex>

#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/InputThread.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

void SetError(DWORD code) { Win32Backend::SetLastError(code); }

void RunUserPokes(const std::vector<std::function<void()>>& pokes) {
  for (const auto& poke : pokes)
    if (poke) poke();
}

std::u16string OwnText(LPCWSTR text) { return text == nullptr ? std::u16string() : std::u16string(text); }

// A window the calling thread owns; fails with the error Windows gives otherwise.
Window* OwnWindowLocked(Desktop& desk, HWND window) {
  Window* found = desk.FindWindow(window);
  if (found == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (found->tid != desk.CurrentTid()) {
    SetError(found->pid == desk.selfPid ? ERROR_WINDOW_OF_OTHER_THREAD : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return found;
}

// A fake application answers what is posted to it at once: it only acts on layout requests.
void FakeAppReceivesLocked(Desktop& desk, Window& window, UINT message, LPARAM lParam) {
  if (message != WM_INPUTLANGCHANGEREQUEST || window.refusesLayoutSwitch) return;
  const auto hkl = static_cast<std::int64_t>(lParam);
  if (std::find(desk.installedLayouts.begin(), desk.installedLayouts.end(), hkl) == desk.installedLayouts.end()) return;
  if (Thread* thread = desk.FindThread(window.tid)) thread->layout = reinterpret_cast<HKL>(lParam);
}

}  // namespace

ATOM DeskUser32::RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const std::u16string name = windowClass->lpszClassName;
  if (desk.classes.count(name) != 0) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  desk.classes[name] = WindowClass{name, windowClass->lpfnWndProc};
  return static_cast<ATOM>(0xC000 + desk.classes.size());
}

BOOL DeskUser32::UnregisterClassW(LPCWSTR className, HINSTANCE) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const std::u16string name = OwnText(className);
  if (desk.classes.count(name) == 0) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  if (std::any_of(desk.windows.begin(), desk.windows.end(), [&](const auto& w) { return w.second.cls == name; })) {
    SetError(ERROR_CLASS_HAS_WINDOWS);
    return 0;
  }
  desk.classes.erase(name);
  return 1;
}

HWND DeskUser32::CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int, int, int, int,
                                 HWND parent, HMENU, HINSTANCE, void*) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.classes.find(OwnText(className));
  if (found == desk.classes.end()) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent != nullptr && desk.FindWindow(parent) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Thread& thread = desk.CurrentThreadLocked();
  Window window;
  window.handle = desk.NewHandle<HWND>();
  window.cls = found->first;
  window.title = OwnText(title);
  window.tid = thread.tid;
  window.pid = thread.pid;
  window.proc = found->second.proc;
  window.style = style;
  window.exStyle = exStyle;
  desk.windows[window.handle] = window;
  desk.zOrder.push_back(window.handle);
  return window.handle;
}

BOOL DeskUser32::DestroyWindow(HWND window) {
  Desktop& desk = Desktop::Current();
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(desk.mu);
    Window* own = OwnWindowLocked(desk, window);
    if (own == nullptr) return 0;
    proc = own->proc;
  }
  proc(window, WM_DESTROY, 0, 0);
  std::lock_guard lock(desk.mu);
  desk.windows.erase(window);
  std::erase(desk.zOrder, window);
  std::erase_if(desk.hotkeys, [window](const Hotkey& h) { return h.window == window; });
  std::erase_if(desk.rawInput, [window](const RawInputTarget& r) { return r.window == window; });
  if (desk.foreground == window) desk.foreground = nullptr;
  if (Thread* thread = desk.FindThread(desk.CurrentTid())) {
    std::erase_if(thread->timers, [window](const Timer& t) { return t.window == window; });
  }
  return 1;
}

LRESULT DeskUser32::DefWindowProcW(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INPUT) {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    desk.rawReports.erase(reinterpret_cast<HRAWINPUT>(lParam));
  }
  return 0;
}

int DeskUser32::GetClassNameW(HWND window, LPWSTR buffer, int capacity) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* found = desk.FindWindow(window);
  if (found == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (buffer == nullptr || capacity <= 0) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const int count = std::min<int>(capacity - 1, static_cast<int>(found->cls.size()));
  std::copy_n(found->cls.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

LONG_PTR DeskUser32::GetWindowLongPtrW(HWND window, int index) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* found = desk.FindWindow(window);
  if (found == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_USERDATA: return found->userData;
    case GWL_STYLE: return found->style;
    case GWL_EXSTYLE: return found->exStyle;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR DeskUser32::SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  Window* found = desk.FindWindow(window);
  if (found == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR* field = index == GWLP_USERDATA ? &found->userData
                    : index == GWL_STYLE   ? &found->style
                    : index == GWL_EXSTYLE ? &found->exStyle
                                           : nullptr;
  if (field == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A window the driver marked keeps losing WS_EX_NOACTIVATE, whoever sets it.
  if (index == GWL_EXSTYLE && desk.shell.noActivateRefused.count(window) != 0) value &= ~WS_EX_NOACTIVATE;
  // Windows leaves the last error alone on success, so a previous value of 0 is told by it.
  SetError(ERROR_SUCCESS);
  return std::exchange(*field, value);
}

DWORD DeskUser32::GetWindowThreadProcessId(HWND window, DWORD* processId) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* found = desk.FindWindow(window);
  if (found == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    if (processId != nullptr) *processId = 0;
    return 0;
  }
  if (processId != nullptr) *processId = found->pid;
  return found->tid;
}

BOOL DeskUser32::IsWindowVisible(HWND window) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* found = desk.FindWindow(window);
  return found != nullptr && found->visible ? 1 : 0;
}

HWND DeskUser32::GetForegroundWindow() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.foreground;
}

BOOL DeskUser32::SetForegroundWindow(HWND window) {
  Desktop& desk = Desktop::Current();
  std::vector<std::function<void()>> pokes;
  {
    std::lock_guard lock(desk.mu);
    const Window* target = desk.FindWindow(window);
    if (target == nullptr) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    const Window* front = desk.FindWindow(desk.foreground);
    const u32 caller = desk.CurrentTid();
    // The foreground lock: only the thread in front, a thread attached to its input, or anyone
    // when nothing is in front, may move it; some windows never come forward.
    if (desk.foregroundRules.refusing.contains(window)) return 0;
    if (front != nullptr && front->tid != caller && !desk.foregroundRules.attached.contains({caller, front->tid}))
      return 0;
    pokes = desk.SetForegroundLocked(window);
  }
  RunUserPokes(pokes);
  return 1;
}

BOOL DeskUser32::GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  if (message == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Desktop& desk = Desktop::Current();
  std::unique_lock lock(desk.mu);
  if (window != nullptr && desk.FindWindow(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  Thread& thread = desk.CurrentThreadLocked();
  return desk.Retrieve(lock, thread, message, window, first, last, true, true);
}

BOOL DeskUser32::PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) return 0;
  Desktop& desk = Desktop::Current();
  std::unique_lock lock(desk.mu);
  Thread& thread = desk.CurrentThreadLocked();
  return desk.Retrieve(lock, thread, message, window, first, last, (remove & PM_REMOVE) != 0, false) >= 0 ? 1 : 0;
}

BOOL DeskUser32::TranslateMessage(const MSG*) { return 0; }

LRESULT DeskUser32::DispatchMessageW(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  WNDPROC proc = nullptr;
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    const Window* window = desk.FindWindow(message->hwnd);
    if (window == nullptr || window->tid != desk.CurrentTid()) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = window->proc;
  }
  return proc(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL DeskUser32::PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Desktop& desk = Desktop::Current();
  std::function<void()> poke;
  {
    std::lock_guard lock(desk.mu);
    const DWORD time = static_cast<DWORD>(desk.clock.Now());
    if (window == nullptr) {
      poke = desk.PostLocked(desk.CurrentThreadLocked(), MSG{nullptr, message, wParam, lParam, time, {}, 0});
    } else {
      Window* target = desk.FindWindow(window);
      if (target == nullptr) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      if (target->fake) {
        FakeAppReceivesLocked(desk, *target, message, lParam);
        return 1;
      }
      Thread* owner = desk.FindThread(target->tid);
      if (owner == nullptr) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      poke = desk.PostLocked(*owner, MSG{window, message, wParam, lParam, time, {}, 0});
    }
  }
  if (poke) poke();
  return 1;
}

BOOL DeskUser32::PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Desktop& desk = Desktop::Current();
  std::function<void()> poke;
  {
    std::lock_guard lock(desk.mu);
    Thread* thread = desk.FindThread(threadId);
    if (thread == nullptr) {
      SetError(ERROR_INVALID_THREAD_ID);
      return 0;
    }
    poke = desk.PostLocked(*thread, MSG{nullptr, message, wParam, lParam, static_cast<DWORD>(desk.clock.Now()), {}, 0});
  }
  if (poke) poke();
  return 1;
}

void DeskUser32::PostQuitMessage(int exitCode) {
  Desktop& desk = Desktop::Current();
  std::function<void()> poke;
  {
    std::lock_guard lock(desk.mu);
    Thread& thread = desk.CurrentThreadLocked();
    thread.quit = true;
    thread.quitCode = exitCode;
    thread.wake.notify_all();
    poke = thread.poke;
  }
  if (poke) poke();
}

LRESULT DeskUser32::SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Desktop& desk = Desktop::Current();
  std::unique_lock lock(desk.mu);
  Window* target = desk.FindWindow(window);
  if (target == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (target->fake) {
    if (const auto answer = AnswerTextMessageLocked(desk, *target, message, wParam, lParam)) return *answer;
    FakeAppReceivesLocked(desk, *target, message, lParam);
    return 0;
  }
  const WNDPROC proc = target->proc;
  if (target->tid == desk.CurrentTid()) {
    lock.unlock();
    return proc(window, message, wParam, lParam);
  }
  // Another thread of the program: the call waits until that thread's loop runs it.
  Thread* owner = desk.FindThread(target->tid);
  if (owner == nullptr) return 0;
  struct Reply {
    std::mutex mu;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;
  };
  auto reply = std::make_shared<Reply>();
  auto poke = desk.SendLocked(*owner, [=] {
    const LRESULT result = proc(window, message, wParam, lParam);
    std::lock_guard guard(reply->mu);
    reply->result = result;
    reply->finished = true;
    reply->done.notify_all();
  });
  lock.unlock();
  if (poke) poke();
  std::unique_lock guard(reply->mu);
  reply->done.wait(guard, [&] { return reply->finished; });
  return reply->result;
}

LONG DeskUser32::GetMessageTime() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return static_cast<LONG>(desk.CurrentThreadLocked().lastMessageTime);
}

UINT_PTR DeskUser32::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC) {
  Desktop& desk = Desktop::Current();
  std::function<void()> poke;
  {
    std::lock_guard lock(desk.mu);
    if (window == nullptr || OwnWindowLocked(desk, window) == nullptr) {
      if (window == nullptr) SetError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Windows clamps the interval to at least 10 ms.
    const UINT interval = std::max<UINT>(elapse, 10);
    Thread& thread = desk.CurrentThreadLocked();
    std::erase_if(thread.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    thread.timers.push_back(Timer{window, id, interval, desk.clock.Now() + interval});
    thread.wake.notify_all();
    poke = thread.poke;
  }
  if (poke) poke();
  return id;
}

BOOL DeskUser32::KillTimer(HWND window, UINT_PTR id) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  Thread& thread = desk.CurrentThreadLocked();
  const auto removed = std::erase_if(thread.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  if (removed == 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return 1;
}

HHOOK DeskUser32::SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook != WH_KEYBOARD_LL) {
    SetError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (proc == nullptr || threadId != 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Hook hook{desk.NewHandle<HHOOK>(), desk.CurrentThreadLocked().tid, proc, 0};
  desk.hooks.push_back(hook);
  return hook.handle;
}

LRESULT DeskUser32::CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL DeskUser32::UnhookWindowsHookEx(HHOOK hook) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (std::erase_if(desk.hooks, [hook](const Hook& h) { return h.handle == hook; }) == 0) {
    SetError(ERROR_INVALID_HOOK_HANDLE);
    return 0;
  }
  return 1;
}

UINT DeskUser32::SendInput(UINT count, INPUT* inputs, int size) {
  if (inputs == nullptr || size != static_cast<int>(sizeof(INPUT))) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<InputEvent> events;
  for (UINT i = 0; i < count; ++i) {
    const INPUT& input = inputs[i];
    if (input.type == INPUT_KEYBOARD) {
      const KEYBDINPUT& k = input.u.ki;
      const bool unicode = (k.dwFlags & KEYEVENTF_UNICODE) != 0;
      events.push_back(KeyInput{static_cast<WORD>(unicode ? VK_PACKET : k.wVk),
                                unicode ? k.wScan : (k.wScan != 0 ? k.wScan : static_cast<WORD>(MapVirtualKeyExW(k.wVk, MAPVK_VK_TO_VSC, nullptr))),
                                (k.dwFlags & KEYEVENTF_KEYUP) != 0, (k.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0, true,
                                k.dwExtraInfo});
    } else if (input.type == INPUT_MOUSE) {
      events.push_back(MouseInput{input.u.mi.dwFlags, input.u.mi.mouseData, true, input.u.mi.dwExtraInfo});
    } else {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  desk.input().EnqueueLocked(std::move(events));
  return count;
}

SHORT DeskUser32::GetAsyncKeyState(int key) {
  if (key < 0 || key > 255) return 0;
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return static_cast<SHORT>((desk.keyState[key] & 0x80) ? 0x8000 : 0);
}

SHORT DeskUser32::GetKeyState(int key) {
  if (key < 0 || key > 255) return 0;
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const BYTE state = desk.keyState[key];
  return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 1));
}

BOOL DeskUser32::GetLastInputInfo(LASTINPUTINFO* info) {
  if (info == nullptr || info->cbSize != sizeof(LASTINPUTINFO)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  info->dwTime = static_cast<DWORD>(desk.lastInput);
  return 1;
}

BOOL DeskUser32::RegisterHotKey(HWND window, int id, UINT modifiers, UINT key) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (window != nullptr && OwnWindowLocked(desk, window) == nullptr) return 0;
  const UINT mods = modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  if (key == 0 && !desk.acceptsModifierOnlyHotkeys) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool taken = std::any_of(desk.hotkeys.begin(), desk.hotkeys.end(), [&](const Hotkey& h) {
    return (h.modifiers == mods && h.key == key) || (h.window == window && h.id == id && h.pid == desk.selfPid);
  });
  if (taken) {
    SetError(ERROR_HOTKEY_ALREADY_REGISTERED);
    return 0;
  }
  desk.hotkeys.push_back(Hotkey{desk.selfPid, window, id, mods, key, (modifiers & MOD_NOREPEAT) != 0});
  return 1;
}

BOOL DeskUser32::UnregisterHotKey(HWND window, int id) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto removed = std::erase_if(desk.hotkeys, [&](const Hotkey& h) {
    return h.pid == desk.selfPid && h.window == window && h.id == id;
  });
  if (removed == 0) {
    SetError(ERROR_HOTKEY_NOT_REGISTERED);
    return 0;
  }
  return 1;
}

int DeskUser32::GetKeyboardLayoutList(int capacity, HKL* layouts) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const int count = static_cast<int>(desk.installedLayouts.size());
  if (capacity == 0 || layouts == nullptr) return count;
  if (capacity < count) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (int i = 0; i < count; ++i) layouts[i] = reinterpret_cast<HKL>(static_cast<std::intptr_t>(desk.installedLayouts[i]));
  return count;
}

HKL DeskUser32::GetKeyboardLayout(DWORD threadId) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const u32 tid = threadId == 0 ? desk.CurrentThreadLocked().tid : threadId;
  if (threadId != 0 && desk.FindThread(tid) == nullptr) return nullptr;
  return reinterpret_cast<HKL>(static_cast<std::intptr_t>(desk.LayoutOfLocked(tid)));
}

UINT DeskUser32::MapVirtualKeyExW(UINT code, UINT mapType, HKL layout) {
  std::int64_t hkl = reinterpret_cast<std::intptr_t>(layout);
  if (layout == nullptr) {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    hkl = desk.LayoutOfLocked(desk.CurrentThreadLocked().tid);
  }
  const LayoutTable* table = FindLayout(hkl);
  if (table == nullptr) return 0;
  for (const auto& control : ControlKeys()) {
    if (mapType == MAPVK_VK_TO_VSC && control.vk == code) return control.scan & 0xFF;
    if (mapType == MAPVK_VSC_TO_VK_EX && control.scan == code) return control.vk;
  }
  if (mapType == MAPVK_VK_TO_VSC) {
    if (code == VK_SHIFT) return 0x2A;
    if (code == VK_CONTROL) return 0x1D;
    if (code == VK_MENU) return 0x38;
    const KeyDef* key = table->ByVk(static_cast<WORD>(code));
    return key == nullptr ? 0 : key->scan;
  }
  if (mapType == MAPVK_VSC_TO_VK_EX || mapType == MAPVK_VSC_TO_VK) {
    const KeyDef* key = table->ByScan(static_cast<WORD>(code));
    return key == nullptr ? 0 : key->vk;
  }
  return 0;
}

int DeskUser32::ToUnicodeEx(UINT key, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int capacity, UINT flags,
                            HKL layout) {
  if (keyState == nullptr || buffer == nullptr || capacity <= 0 || (scanCode & 0x8000) != 0) return 0;
  const LayoutTable* table = FindLayout(reinterpret_cast<std::intptr_t>(layout));
  const KeyDef* def = table == nullptr ? nullptr : table->ByVk(static_cast<WORD>(key));
  const auto down = [&](UINT vk) { return (keyState[vk] & 0x80) != 0; };
  if (def == nullptr || down(VK_CONTROL) || down(VK_MENU)) return 0;
  const bool shift = down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
  const bool caps = (keyState[VK_CAPITAL] & 1) != 0;
  const bool shifted = shift != (caps && def->CapsActsAsShift());
  const char16_t typed = shifted ? def->shift : def->plain;
  const bool dead = shifted ? def->deadShift : def->deadPlain;

  // Bit 2 of the flags keeps the keyboard state, the pending dead key included, as it was.
  const bool keepState = (flags & 4) != 0;
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto slot = std::make_pair(desk.CurrentThreadLocked().tid, reinterpret_cast<std::intptr_t>(layout));
  const auto pending = desk.pendingDead.find(slot);
  const auto write = [&](std::initializer_list<char16_t> units) {
    int n = 0;
    for (char16_t unit : units)
      if (n < capacity) buffer[n++] = unit;
    if (n < capacity) buffer[n] = 0;
    return static_cast<int>(units.size());
  };
  if (pending == desk.pendingDead.end()) {
    if (!dead) return write({typed});
    if (!keepState) desk.pendingDead[slot] = typed;
    write({typed});
    return -1;
  }
  const char16_t previous = pending->second;
  if (!keepState) desk.pendingDead.erase(pending);
  if (dead) return write({previous, typed});
  if (const auto composed = Compose(previous, typed)) return write({*composed});
  return write({previous, typed});
}

BOOL DeskUser32::RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
  if (devices == nullptr || size != sizeof(RAWINPUTDEVICE)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const u32 tid = desk.CurrentThreadLocked().tid;
  for (UINT i = 0; i < count; ++i) {
    const RAWINPUTDEVICE& device = devices[i];
    const bool remove = (device.dwFlags & RIDEV_REMOVE) != 0;
    if (device.usUsagePage != 1 || (device.usUsage != 2 && device.usUsage != 6) ||
        (remove && device.hwndTarget != nullptr) ||
        (!remove && device.hwndTarget != nullptr && OwnWindowLocked(desk, device.hwndTarget) == nullptr)) {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (desk.refusesRawInput && (device.dwFlags & RIDEV_REMOVE) == 0) {
      SetError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  for (UINT i = 0; i < count; ++i) {
    const RAWINPUTDEVICE& device = devices[i];
    std::erase_if(desk.rawInput, [&](const RawInputTarget& r) { return r.tid == tid && r.usage == device.usUsage; });
    if ((device.dwFlags & RIDEV_REMOVE) == 0) {
      desk.rawInput.push_back(
          RawInputTarget{tid, device.hwndTarget, device.usUsage, (device.dwFlags & RIDEV_INPUTSINK) != 0});
    }
  }
  return 1;
}

UINT DeskUser32::GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) {
  if (command != RID_INPUT || size == nullptr || headerSize != sizeof(RAWINPUTHEADER)) {
    SetError(ERROR_INVALID_PARAMETER);
    return static_cast<UINT>(-1);
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.rawReports.find(input);
  if (found == desk.rawReports.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return static_cast<UINT>(-1);
  }
  const UINT needed = found->second.header.dwSize;
  if (data == nullptr) {
    *size = needed;
    return 0;
  }
  if (*size < needed) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<UINT>(-1);
  }
  std::memcpy(data, &found->second, needed);
  return needed;
}

HWINEVENTHOOK DeskUser32::SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC proc, DWORD processId,
                                          DWORD threadId, DWORD flags) {
  if (proc == nullptr || eventMin > eventMax || processId != 0 || threadId != 0 || flags != WINEVENT_OUTOFCONTEXT) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const WinEventHook hook{desk.NewHandle<HWINEVENTHOOK>(), desk.CurrentThreadLocked().tid, proc, eventMin, eventMax};
  desk.winEventHooks.push_back(hook);
  return hook.handle;
}

BOOL DeskUser32::UnhookWinEvent(HWINEVENTHOOK hook) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return std::erase_if(desk.winEventHooks, [hook](const WinEventHook& h) { return h.handle == hook; }) > 0 ? 1 : 0;
}

}  // namespace desk
