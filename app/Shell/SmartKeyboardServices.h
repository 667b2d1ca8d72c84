#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <atomic>
#include <functional>
#include <memory>

#include "Shell/ShellServicesRelay.h"

class ShellHotkeys;
class SmartKeyboardController;

// The shell's side of the smart keyboard: builds it once at start, keeps its key combinations and
// the keyboard report's registered, follows the system's layout and language availability, turns
// the keyboard on and off, and takes it down at exit. Everything runs on the UI thread.
class SmartKeyboardServices : public ShellServicesRelay {
 public:
  // The fixed keyboard-report combination: Control+Alt+Shift+K.
  static constexpr int ReportKeyCode = 75;
  static constexpr int ReportModifiers = 14;

  struct Wiring {
    // The shell's combinations; none before the shell exists.
    std::function<ShellHotkeys*()> Combos;
    // Dictation or a secretary run is under way.
    std::function<bool()> Busy;
  };

  SmartKeyboardServices(std::shared_ptr<ShellServices> inner, Wiring wiring);
  ~SmartKeyboardServices() override;
  // Wraps the features' services.
  static void WireInto(ShellFeatures& features, Wiring wiring);

  void StartSmartKeyboard() override;
  bool SmartKeyboardOffered() const override;
  void ToggleSmartKeyboard() override;
  void UndoSmartKeyboard() override;
  void ConvertSmartKeyboardSelection() override;
  void DisposeTranslatorAndKeyboard() override;

  SmartKeyboardController* Controller() const;
  // Registers the smart keyboard's combinations from its settings, or releases them all while the
  // smart keyboard is not offered.
  void RegisterSmartKeyboardHotkeys();

 private:
  struct Parts;
  void OnAvailabilityChanged();
  void DisposeKeyboard();

  Wiring with_;
  std::unique_ptr<Parts> parts_;
  QObject context_;  // queued work for the UI thread
  QMetaObject::Connection availability_;
  QMetaObject::Connection settings_;
  QTimer reportTimer_;
  QTimer busyTimer_;
  std::atomic<bool> busy_{false};
  bool disposed_ = false;
};
