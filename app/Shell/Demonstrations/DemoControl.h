#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

#include "Demonstrations/DemoWindow.h"

class ShellHotkeys;

// The demonstrations window as the shell opens it: brought forward when open, reopened at its page
// in the new language after a change of the interface language. UI thread only.
class DemoControl : public QObject {
  Q_OBJECT

 public:
  struct Wiring {
    // The shell's combinations; none before the shell exists.
    std::function<ShellHotkeys*()> Combos;
    std::function<bool()> SmartKeyboardShown;
    std::function<void(const QString& section)> OpenSettings;
    // Reads the smart keyboard's availability anew before a new window decides what to offer;
    // none reads the program's shared store anew in the background.
    std::function<void()> RefreshSmartKeyboardAvailability;
  };

  explicit DemoControl(Wiring wiring);
  ~DemoControl() override;

  void OpenDemo(const std::optional<QString>& startPage = std::nullopt);
  void RelanguageDemo();
  void RefreshAvailability();
  void Close();
  DemoWindow* Open() const { return window_.data(); }

 private:
  Wiring with_;
  QPointer<DemoWindow> window_;
};
