#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Foundation/WindowsHotkeyDefaults.h"
#include "Windows/KeyCombo.h"
#include "Windows/KeyHooks.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/LoopThread.h"
#include "Windows/MessageWindow.h"
#include "Windows/Registration.h"

class SystemFailureException;

// The program's one registry of global key combinations: RegisterHotKey on the shell's window
// when Windows can deliver the combination, the keyboard hook otherwise. Every member runs on the
// UI thread, the thread of the shell's window.
class WindowsHotkeys {
 public:
  using KeyCallback = std::function<void(bool pressed, std::int64_t at)>;

  explicit WindowsHotkeys(MessageWindow& window);
  ~WindowsHotkeys();

  RegistrationPtr Register(const KeyCombo& combo, std::function<void()> onPressed);
  RegistrationPtr WatchHeld(std::uint32_t modifiers, std::function<void()> onPressed,
                            std::function<void()> onReleased);
  // The registration and whether the combination goes through the hook.
  std::pair<RegistrationPtr, bool> RegisterDictation(const KeyCombo& combo, KeyCallback onKey);
  RegistrationPtr RegisterBareTrigger(const KeyCombo& combo, KeyCallback onKey);
  RegistrationPtr WatchEscape(std::function<void()> onPressed);
  RegistrationPtr RecordWinCombo(std::function<void(const KeyCombo&)> onRecorded);
  bool CanRegister(const KeyCombo& combo);
  bool MightConflict(const KeyCombo& combo);
  void PostBareDelivery(std::function<void()> action);
  void Dispose();

  static bool IsSystemHotkeyConflict(const SystemFailureException& failure);
  // ComboModifiers to Windows' flags: Win 8, Alt 1, Control 2, Shift 4; other bits dropped.
  static std::uint32_t ToWin32Modifiers(std::uint32_t modifiers);

  // Receives the hook thread's log lines.
  std::function<void(const QString&)> Log;
  KeyboardHookThread& HookThread();
  bool HookThreadStarted() const { return hookThread_ != nullptr; }

 private:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam);
  RegistrationPtr RegisterHookCombo(const KeyCombo& combo, KeyCallback onKey);
  bool AcceptsModifierOnly();
  // Whether another program holds the combination (asked only for combinations with a key).
  bool ProbeTaken(const KeyCombo& combo);
  void Take(std::uint64_t key, const QString& busy);
  RegistrationPtr WindowsRegistration(int id, std::uint64_t key);
  DictationKeyHook& ChordHook();
  ModifierOnlyHook& ModifierHook();

  MessageWindow& window_;
  std::map<int, std::function<void()>> handlers_;
  std::set<std::uint64_t> taken_;
  // Combinations the hook carries because Windows refused them as another program's.
  std::set<std::uint64_t> heldElsewhere_;
  int nextId_ = 1;
  std::optional<bool> acceptsModifierOnly_;
  std::int64_t lastHotkeyAt_ = 0;
  std::map<std::pair<std::optional<std::uint32_t>, std::uint32_t>, std::shared_ptr<BareTriggerHook>> bareTriggers_;
  std::shared_ptr<WorkQueue> bareQueue_ = std::make_shared<WorkQueue>();
  bool bareHandlerAdded_ = false;
  std::unique_ptr<KeyboardHookThread> hookThread_;
  std::unique_ptr<DictationKeyHook> chordHook_;
  std::unique_ptr<ModifierOnlyHook> modifierHook_;
  // Registrations may outlive this object: their undo checks it first.
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};
