#include "Windows/KeyboardWatcher.h"

#include <QtCore/QUuid>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Foundation/AppLog.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/LoopThread.h"
#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

namespace {

constexpr UINT kWatcherWorkMessage = 0x8201;

}  // namespace

KeyboardWatcher::KeyboardWatcher() {
  StartLoopThread(
      thread_, "Pelkovox raw in",
      [this] {
        window_ = std::make_unique<MessageWindow>(
            QStringLiteral("Pelkovox.RawInput.") + QUuid::createUuid().toString(QUuid::Id128));
        windowHandle_ = window_->Handle();
        window_->Handlers.push_back([this](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
          if (message == kWatcherWorkMessage) {
            work_.Drain();
            return 0;
          }
          // Read, then left to Windows, which completes the input.
          if (message == WM_INPUT) Read(lParam);
          return std::nullopt;
        });
        const RAWINPUTDEVICE devices[2] = {{1, 6, RIDEV_INPUTSINK, window_->Handle()},
                                           {1, 2, RIDEV_INPUTSINK, window_->Handle()}};
        // A refusal leaves the watcher blind but running: the smart keyboard's settings tell the
        // user, and the rest of the smart keyboard goes on.
        watching_ = RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE)) != 0;
        if (!watching_) {
          AppLog::NoteFailure(QStringLiteral("Smart Keyboard: клавиш не видно"),
                              SystemFailureException::RefusedByWindows(QStringLiteral("не зарегистрировался приёмник Raw Input"),
                                                                       static_cast<std::int32_t>(GetLastError())));
        }
      },
      [this] {
        window_.reset();
        Unregister();
      });
}

KeyboardWatcher::~KeyboardWatcher() { Dispose(); }

void KeyboardWatcher::Unregister() {
  const RAWINPUTDEVICE devices[2] = {{1, 6, RIDEV_REMOVE, nullptr}, {1, 2, RIDEV_REMOVE, nullptr}};
  RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}

void KeyboardWatcher::Read(LPARAM input) {
  const auto handle = reinterpret_cast<HRAWINPUT>(input);
  UINT size = 0;
  if (GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size == 0) return;
  std::vector<std::byte> buffer(size);
  if (GetRawInputData(handle, RID_INPUT, buffer.data(), &size, sizeof(RAWINPUTHEADER)) != size) return;
  RAWINPUT raw{};
  std::memcpy(&raw, buffer.data(), std::min<std::size_t>(size, sizeof(RAWINPUT)));
  if (raw.header.dwType == RIM_TYPEKEYBOARD) {
    const RAWKEYBOARD& key = raw.data.keyboard;
    // 0xFF is a keyboard overrun, not a key, unless it carries a Unicode packet.
    if (key.MakeCode == 0xFF && key.VKey != VK_PACKET) return;
    Q_EMIT KeyChanged(KeyEvent{key.MakeCode, key.VKey, (key.Flags & RI_KEY_BREAK) == 0,
                               key.ExtraInformation == KeyboardInput::Marker,
                               static_cast<std::int64_t>(GetTickCount64())});
  } else if (raw.header.dwType == RIM_TYPEMOUSE && (raw.data.mouse.usButtonFlags & RI_MOUSE_BUTTON_DOWNS) != 0) {
    Q_EMIT MouseButtonDown();
  }
}

void KeyboardWatcher::Post(std::function<void()> action) {
  work_.Push(std::move(action));
  PostMessageW(windowHandle_, kWatcherWorkMessage, 0, 0);
}

void KeyboardWatcher::Dispose() {
  if (std::exchange(disposed_, true) || !thread_.joinable()) return;
  Post([] { PostQuitMessage(0); });
  thread_.join();
}

namespace SmartKeyboardKeystrokes {

INPUT Key(WORD vk, bool down, bool extended) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.u.ki = KEYBDINPUT{vk, 0, (down ? 0u : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0u), 0,
                          KeyboardInput::Marker};
  return input;
}

INPUT UnicodeKey(char16_t unit, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.u.ki = KEYBDINPUT{0, unit, down ? KEYEVENTF_UNICODE : KEYEVENTF_UNICODE | KEYEVENTF_KEYUP, 0,
                          KeyboardInput::Marker};
  return input;
}

UINT PostBackspace() {
  INPUT keys[2] = {Key(VK_BACK, true, false), Key(VK_BACK, false, false)};
  return SendInput(2, keys, sizeof(INPUT));
}

UINT PostUnicode(const QString& text) {
  if (text.isEmpty()) return 0;
  std::vector<INPUT> keys;
  for (const QChar unit : text) {
    keys.push_back(UnicodeKey(unit.unicode(), true));
    keys.push_back(UnicodeKey(unit.unicode(), false));
  }
  return SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

UINT PostCaretRight() {
  INPUT keys[2] = {Key(VK_RIGHT, true, true), Key(VK_RIGHT, false, true)};
  return SendInput(2, keys, sizeof(INPUT));
}

}  // namespace SmartKeyboardKeystrokes
