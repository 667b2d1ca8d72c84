#include "Windows/Win32/Desk/InputThread.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/MirrorKeys.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

bool IsWin(UINT vk) { return vk == VK_LWIN || vk == VK_RWIN; }
bool IsAlt(UINT vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }
bool IsModifierKey(UINT vk) {
  return (vk >= VK_SHIFT && vk <= VK_MENU) || IsWin(vk) || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

bool Down(const std::array<BYTE, 256>& state, UINT vk) { return (state[vk] & 0x80) != 0; }

void SetDown(std::array<BYTE, 256>& state, UINT vk, bool down) {
  state[vk] = static_cast<BYTE>(down ? (state[vk] | 0x80) : (state[vk] & ~0x80));
}

// Windows keeps the generic modifier down while either side is.
void UpdateKeyState(std::array<BYTE, 256>& state, UINT vk, bool down) {
  const bool wasDown = Down(state, vk);
  SetDown(state, vk, down);
  if (down && !wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK)) state[vk] ^= 1;
  const UINT sides[3][3] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                            {VK_MENU, VK_LMENU, VK_RMENU}};
  for (const auto& side : sides) {
    if (vk == side[1] || vk == side[2]) SetDown(state, side[0], Down(state, side[1]) || Down(state, side[2]));
  }
}

UINT HotkeyModifiers(const std::array<BYTE, 256>& state) {
  UINT mods = 0;
  if (Down(state, VK_MENU)) mods |= MOD_ALT;
  if (Down(state, VK_CONTROL)) mods |= MOD_CONTROL;
  if (Down(state, VK_SHIFT)) mods |= MOD_SHIFT;
  if (Down(state, VK_LWIN) || Down(state, VK_RWIN)) mods |= MOD_WIN;
  return mods;
}

// A call sent to a hook's thread; shared, so a time-out never leaves the thread a dangling record.
struct HookCall {
  std::mutex mu;
  std::condition_variable done;
  bool started = false, finished = false, abandoned = false;
  LRESULT result = 0;
  HOOKPROC proc = nullptr;
  WPARAM message = 0;
  KBDLLHOOKSTRUCT data{};
};

// The one keyboard and the one mouse of the desk.
const HANDLE kKeyboardDevice = reinterpret_cast<HANDLE>(0x1001);
const HANDLE kMouseDevice = reinterpret_cast<HANDLE>(0x1002);

void RunPokes(const std::vector<std::function<void()>>& pokes) {
  for (const auto& poke : pokes)
    if (poke) poke();
}

}  // namespace

InputThread::InputThread(Desktop& desk) : desk_(desk), thread_([this] { Run(); }) {}

InputThread::~InputThread() { Stop(); }

void InputThread::Stop() {
  {
    std::lock_guard lock(desk_.mu);
    stop_ = true;
    work_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void InputThread::EnqueueLocked(std::vector<InputEvent> events) {
  for (auto& event : events) queue_.push_back(std::move(event));
  work_.notify_all();
}

void InputThread::WaitIdle() {
  std::unique_lock lock(desk_.mu);
  idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void InputThread::Run() {
  std::unique_lock lock(desk_.mu);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    const InputEvent event = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    if (const auto* key = std::get_if<KeyInput>(&event)) ProcessKey(*key);
    if (const auto* mouse = std::get_if<MouseInput>(&event)) ProcessMouse(*mouse);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

std::optional<LRESULT> InputThread::CallHook(const Hook& hook, WPARAM message, const KBDLLHOOKSTRUCT& data) {
  auto call = std::make_shared<HookCall>();
  call->proc = hook.proc;
  call->message = message;
  call->data = data;
  std::function<void()> poke;
  int timeoutMs = 0;
  {
    std::lock_guard lock(desk_.mu);
    Thread* owner = desk_.FindThread(hook.tid);
    if (owner == nullptr) return std::nullopt;
    timeoutMs = desk_.hookTimeoutMs;
    poke = desk_.SendLocked(*owner, [call] {
      {
        std::lock_guard guard(call->mu);
        if (call->abandoned) return;
        call->started = true;
      }
      LRESULT result = 0;
      try {
        result = call->proc(HC_ACTION, call->message, reinterpret_cast<LPARAM>(&call->data));
      } catch (...) {
        result = 0;
      }
      std::lock_guard guard(call->mu);
      call->result = result;
      call->finished = true;
      call->done.notify_all();
    });
  }
  if (poke) poke();
  std::unique_lock guard(call->mu);
  if (call->done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return call->finished; })) {
    return call->result;
  }
  if (!call->started) call->abandoned = true;
  return std::nullopt;
}

void InputThread::ProcessKey(const KeyInput& key) {
  const UINT vk = key.vk;
  if (key.unheard) {
    std::lock_guard lock(desk_.mu);
    UpdateKeyState(desk_.keyState, vk & 0xFF, !key.up);
    return;
  }
  std::vector<Hook> hooks;
  KBDLLHOOKSTRUCT data{};
  WPARAM message = 0;
  {
    std::lock_guard lock(desk_.mu);
    const std::int64_t now = desk_.clock.Now();
    desk_.lastInput = now;
    const bool altAfter = key.up ? (IsAlt(vk) ? false : Down(desk_.keyState, VK_MENU))
                                 : (IsAlt(vk) || Down(desk_.keyState, VK_MENU));
    const bool system = (altAfter || (IsAlt(vk) && key.up)) && !Down(desk_.keyState, VK_CONTROL);
    message = key.up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN);
    data = KBDLLHOOKSTRUCT{vk, key.scan,
                           (key.extended ? LLKHF_EXTENDED : 0) | (key.injected ? LLKHF_INJECTED : 0) |
                               (altAfter ? LLKHF_ALTDOWN : 0) | (key.up ? LLKHF_UP : 0),
                           static_cast<DWORD>(now), key.extraInfo};
    hooks.assign(desk_.hooks.rbegin(), desk_.hooks.rend());
  }

  for (const Hook& hook : hooks) {
    const auto answer = CallHook(hook, message, data);
    {
      std::lock_guard lock(desk_.mu);
      const auto live = std::find_if(desk_.hooks.begin(), desk_.hooks.end(),
                                     [&](const Hook& h) { return h.handle == hook.handle; });
      if (live != desk_.hooks.end()) {
        if (answer) {
          live->timeouts = 0;
        } else if (++live->timeouts >= desk_.dropAfter) {
          desk_.hooks.erase(live);
        }
      }
    }
    if (answer && *answer != 0) return;
  }

  std::vector<std::function<void()>> pokes;
  {
    std::lock_guard lock(desk_.mu);
    const bool wasDown = Down(desk_.keyState, vk & 0xFF);
    UpdateKeyState(desk_.keyState, vk & 0xFF, !key.up);

    RAWINPUT report{};
    report.header = RAWINPUTHEADER{RIM_TYPEKEYBOARD, sizeof(RAWINPUTHEADER) + sizeof(RAWKEYBOARD), kKeyboardDevice, 0};
    report.data.keyboard = RAWKEYBOARD{static_cast<USHORT>(vk == VK_PACKET ? 0xFF : key.scan),
                                       static_cast<USHORT>((key.up ? RI_KEY_BREAK : 0) | (key.extended ? 2 : 0)), 0,
                                       static_cast<USHORT>(vk), static_cast<UINT>(message),
                                       static_cast<ULONG>(key.extraInfo)};
    PostRawInputLocked(6, report, data.time, pokes);

    bool consumed = false;
    if (!key.up) {
      const UINT mods = HotkeyModifiers(desk_.keyState);
      const auto hotkey = std::find_if(desk_.hotkeys.begin(), desk_.hotkeys.end(), [&](const Hotkey& h) {
        return h.modifiers == mods && (h.key == 0 ? IsModifierKey(vk) : h.key == vk);
      });
      if (hotkey != desk_.hotkeys.end()) {
        consumed = true;
        winAlone_ = altAlone_ = false;
        if (!(wasDown && hotkey->noRepeat)) {
          pokes.push_back(PostHotkeyLocked(*hotkey, MSG{hotkey->window, WM_HOTKEY, static_cast<WPARAM>(hotkey->id),
                                                        static_cast<LPARAM>(mods | (vk << 16)), data.time, {}, 0}));
        }
      } else {
        winAlone_ = IsWin(vk) ? (wasDown ? winAlone_ : true) : false;
        altAlone_ = IsAlt(vk) ? (wasDown ? altAlone_ : true) : false;
      }
    } else {
      if (IsWin(vk) && winAlone_) ++desk_.startMenuOpens;
      if (IsAlt(vk) && altAlone_) ++desk_.menuBarActivations;
      if (IsWin(vk)) winAlone_ = false;
      if (IsAlt(vk)) altAlone_ = false;
    }

    Window* front = desk_.FindWindow(desk_.foreground);
    if (!consumed && front != nullptr && front->fake) {
      front->keys.push_back(DeliveredKey{vk, !key.up, key.injected});
      ReactToKeyLocked(desk_, *front, vk, key.scan, !key.up, pokes);
    } else if (!consumed && front != nullptr) {
      const char16_t typed = key.up ? 0 : TypedLocked(desk_, *front, vk, key.scan);
      std::function<void()> delivery =
          MirrorKeys::Delivery(front->handle, vk, !key.up, HotkeyModifiers(desk_.keyState), typed);
      if (ToolkitPasteWaitsLocked(desk_, vk, !key.up, pokes)) {
        desk_.clipboard.awaitingRenderKeys.push_back(std::move(delivery));
      } else {
        pokes.push_back(std::move(delivery));
      }
    }
  }
  RunPokes(pokes);
}

std::function<void()> InputThread::PostHotkeyLocked(const Hotkey& hotkey, const MSG& message) {
  if (hotkey.pid == kSystemPid) {
    desk_.SystemComboLocked(hotkey);
    return {};
  }
  Window* window = desk_.FindWindow(hotkey.window);
  if (window == nullptr) return {};
  if (window->fake) {
    window->hotkeys.push_back(message);
    return {};
  }
  Thread* owner = desk_.FindThread(window->tid);
  return owner == nullptr ? std::function<void()>() : desk_.PostLocked(*owner, message);
}

void InputThread::ProcessMouse(const MouseInput& mouse) {
  std::vector<std::function<void()>> pokes;
  {
    std::lock_guard lock(desk_.mu);
    desk_.lastInput = desk_.clock.Now();
    const bool x2 = mouse.mouseData == 2;
    const std::pair<DWORD, USHORT> buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, 0x0001},   {MOUSEEVENTF_LEFTUP, 0x0002},   {MOUSEEVENTF_RIGHTDOWN, 0x0004},
        {MOUSEEVENTF_RIGHTUP, 0x0008},    {MOUSEEVENTF_MIDDLEDOWN, 0x0010}, {MOUSEEVENTF_MIDDLEUP, 0x0020},
        {MOUSEEVENTF_XDOWN, static_cast<USHORT>(x2 ? 0x0100 : 0x0040)},
        {MOUSEEVENTF_XUP, static_cast<USHORT>(x2 ? 0x0200 : 0x0080)}, {MOUSEEVENTF_WHEEL, RI_MOUSE_WHEEL}};
    RAWINPUT report{};
    report.header = RAWINPUTHEADER{RIM_TYPEMOUSE, sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE), kMouseDevice, 0};
    for (const auto& [flag, button] : buttons)
      if (mouse.flags & flag) report.data.mouse.usButtonFlags |= button;
    report.data.mouse.ulExtraInformation = static_cast<ULONG>(mouse.extraInfo);
    PostRawInputLocked(2, report, static_cast<DWORD>(desk_.lastInput), pokes);
  }
  RunPokes(pokes);
}

void InputThread::PostRawInputLocked(USHORT usage, const RAWINPUT& report, DWORD time,
                                     std::vector<std::function<void()>>& pokes) {
  const Window* front = desk_.FindWindow(desk_.foreground);
  for (const auto& target : desk_.rawInput) {
    if (target.usage != usage || target.window == nullptr) continue;
    const bool inFront = front != nullptr && front->tid == target.tid;
    if (!inFront && !target.sink) continue;
    Thread* owner = desk_.FindThread(target.tid);
    if (owner == nullptr) continue;
    const HRAWINPUT handle = desk_.KeepRawReportLocked(report);
    pokes.push_back(desk_.PostLocked(*owner, MSG{target.window, WM_INPUT, static_cast<WPARAM>(inFront ? 0 : 1),
                                                 reinterpret_cast<LPARAM>(handle), time, {}, 0}));
  }
}

}  // namespace desk
