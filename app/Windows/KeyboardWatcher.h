#pragma once

#include <QtCore/QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "Windows/LoopThread.h"
#include "Windows/MessageWindow.h"
#include "Windows/Win32/Win32Types.h"

// Sees every key press and release and every mouse-button press of the desktop through raw
// input, on a thread of its own; never delays or swallows a key. Its signals are raised on that
// thread. When Windows refuses the raw-input registration the watcher still runs, sees nothing,
// and says so through `Watching`.
class KeyboardWatcher : public QObject {
  Q_OBJECT

 public:
  struct KeyEvent {
    std::uint16_t ScanCode = 0;
    std::uint16_t VirtualKey = 0;
    bool Down = false;
    bool IsOwn = false;  // the program's own injected key
    std::int64_t At = 0;
    bool operator==(const KeyEvent&) const = default;
  };

  KeyboardWatcher();
  ~KeyboardWatcher() override;
  void Post(std::function<void()> action);
  void Dispose();
  // Whether Windows accepted the raw-input registration.
  bool Watching() const { return watching_.load(); }

 Q_SIGNALS:
  void KeyChanged(const KeyboardWatcher::KeyEvent& event);
  void MouseButtonDown();

 private:
  void Read(LPARAM input);
  static void Unregister();

  std::thread thread_;
  std::unique_ptr<MessageWindow> window_;
  std::atomic<HWND> windowHandle_{nullptr};
  std::atomic<bool> watching_{false};
  WorkQueue work_;
  bool disposed_ = false;
};

// The keystrokes of a smart-keyboard repair, each one SendInput marked as the program's own.
namespace SmartKeyboardKeystrokes {

UINT PostBackspace();
// Each UTF-16 unit down and up; a character outside the basic plane goes as its two surrogates.
UINT PostUnicode(const QString& text);
UINT PostCaretRight();
INPUT Key(WORD vk, bool down, bool extended);
INPUT UnicodeKey(char16_t unit, bool down);

}  // namespace SmartKeyboardKeystrokes
