#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/InstallationHistory.h"
#include "Shell/Demonstrations/DemoControl.h"
#include "Shell/ShellWindowsRelay.h"
#include "Windows/MachineFacts.h"
#include "WhatsNew/WhatsNewSession.h"
#include "WhatsNew/WhatsNewWindow.h"

class ShellHotkeys;

// The what's-new window as the shell opens it: once at start when the deck of this build is due,
// again in the new language after a change of the interface language, and closed when the smart
// keyboard's availability no longer matches the deck's. UI thread only.
class WhatsNewControl : public QObject {
  Q_OBJECT

 public:
  struct Wiring {
    // False when the process was started with arguments: no what's new then.
    bool PlainLaunch = true;
    // The shell's combinations; none before the shell exists.
    std::function<ShellHotkeys*()> Combos;
    // Whether the first-run wizard is open; by default, what the wrapped windows say.
    std::function<bool()> FirstRunOpen;
    // Whether the smart keyboard is offered now; by default, the system's availability.
    std::function<bool()> SmartKeyboardShown;
    // The manifest (none: the one beside the program), this program's build, whether an earlier
    // installation left its data, and where the last seen build is kept.
    std::optional<QString> Manifest;
    QString Build = MachineFacts::BuildOf(&ProgramMetadata::Current());
    std::function<bool()> ExistingInstallation = [] { return InstallationHistory::HasExistingData(); };
    WhatsNewStore Store;
  };

  explicit WhatsNewControl(Wiring wiring);
  ~WhatsNewControl() override;

  void ShowWhatsNewIfNeeded();
  void OpenWhatsNew(std::unique_ptr<WhatsNewSession> session);
  void RelanguageWhatsNew();
  void RefreshWhatsNewAvailability();
  void Close();
  WhatsNewWindow* Open() const { return window_.data(); }
  // What the demonstrations window shares with what's new.
  const std::function<ShellHotkeys*()>& Combos() const { return with_.Combos; }
  const std::function<bool()>& SmartKeyboardShown() const { return with_.SmartKeyboardShown; }

  // The shortcut label the demonstrations and what's new show for an action; "" when none.
  static QString DemoShortcut(const ShellHotkeys* combos, const QString& action);

 private:
  Wiring with_;
  std::unique_ptr<WhatsNewSession> session_;
  QPointer<WhatsNewWindow> window_;
};

// The shell's windows with what's new after the first run, and the demonstrations' seams.
class WhatsNewWindows : public ShellWindowsRelay {
 public:
  struct Demonstrations {
    // Whether the demonstrations' paste-last practice takes the action (`fromMenu`: it came from
    // the tray menu); none takes nothing.
    std::function<bool(bool fromMenu)> TakesPasteLast;
    // Where the demonstrations' settings buttons lead.
    std::function<void(const QString& section)> OpenSettings;
  };

  WhatsNewWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<WhatsNewControl> control,
                  Demonstrations demonstrations);
  // Wraps the features' windows; the wizard's state comes from the windows it wraps.
  static void WireInto(ShellFeatures& features, WhatsNewControl::Wiring wiring, Demonstrations demonstrations);

  void ShowFirstRun() override;
  void Relanguage() override;
  void CloseForExit() override;
  bool TakesPasteLast(bool fromMenu) override;
  void OpenDemo() override;
  WhatsNewControl& Control() const { return *control_; }
  DemoControl& Demos() const { return *demos_; }

 private:
  std::shared_ptr<WhatsNewControl> control_;
  Demonstrations demonstrations_;
  std::unique_ptr<DemoControl> demos_;
};
