#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <optional>

#include "Shell/Dictation/PressSession.h"
#include "Shell/ShellFeatures.h"
#include "Windows/KeyCombo.h"
#include "Windows/KeyHold.h"
#include "Windows/Registration.h"
#include "Windows/WindowsHotkeys.h"

class MessageWindow;

// The shell's half of a dictation key press: every press (a key combination, the tray menu, an
// action) ends in `HandleDictationPress`, which captures the target and hands the press to the
// session. A key press that begins a run is watched every 20 ms until the session has settled hold
// or toggle and the key is up; Escape cancels a hold; suspend and lock stop a hold, resume and
// unlock register the combinations again. Everything runs on the UI thread.
class DictationPress : public QObject {
  Q_OBJECT

 public:
  static constexpr int PollIntervalMs = 20;
  using PressMode = PressSession::PressMode;
  using State = PressSession::State;

  struct Wiring {
    PressSession* Session = nullptr;
    WindowsHotkeys* Hotkeys = nullptr;
    MessageWindow* Window = nullptr;
    ShellFeatures Features;
    std::function<void()> RefreshMenu;
    std::function<void()> RegisterAllCombos;
    // Set for each run: the role of the running or last dictation.
    std::function<void(const QString&)> SetDictationRole;
    std::function<QString()> DictationRole;
  };

  explicit DictationPress(Wiring wiring, QObject* parent = nullptr);
  ~DictationPress() override;

  // `source` is "hotkey" for key combinations and "menu" for the tray menu and actions;
  // `timestamp` is milliseconds of the tick clock.
  void HandleDictationPress(const QString& role, const QString& source, std::int64_t timestamp);
  // The callback a registered press action hands to WindowsHotkeys. `fixedMode` is the press mode
  // the slot imposes, none when the session's rule tells a tap from a hold.
  WindowsHotkeys::KeyCallback DictationPressDelivery(const QString& role, const KeyCombo& combination, bool hook,
                                                     std::optional<PressMode> fixedMode, bool bare);
  // The tick of the press poll timer.
  void PollDictationPress();
  void StopPressWatch();
  void DisposeDictationPress();
  // The power and session messages of the shell's window: suspend and lock stop a hold, resume
  // and unlock register every combination again. Never takes the message.
  void OnSystemMessage(UINT message, WPARAM wParam);

  const std::optional<QString>& HeldRole() const { return heldRole_; }
  bool Polling() const { return poll_.isActive(); }
  bool WatchesEscape() const { return escapeWatch_ != nullptr; }

  // The tick clock and the physical key state; the tests replace them.
  std::function<std::int64_t()> Now;
  std::function<bool(const KeyCombo&)> KeyHeld = &HotkeyHold::PhysicallyHeld;
  // Remembers the focused field for a key press; the program's own reads the front window.
  std::function<std::optional<InstantTargetMemory>(const QString& source)> CaptureTarget;

 private:
  void CaptureDictationTarget(const QString& source);
  void OnPressModeChanged(PressMode mode);
  void OnStateChanged(State state);
  static std::optional<InstantTargetMemory> CaptureFront(const QString& source);

  Wiring with_;
  std::optional<QString> heldRole_;
  KeyCombo heldCombo_;
  bool heldByHook_ = false;
  std::optional<HotkeyHold> hold_;
  QTimer poll_;
  RegistrationPtr escapeWatch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
