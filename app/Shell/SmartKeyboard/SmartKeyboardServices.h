#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Cancellation.h"
#include "Shell/ShellServicesRelay.h"

class LanguageModel;
class ShellHotkeys;
class SmartKeyboardController;
class UsageCounters;

// The shell's side of the smart keyboard: builds it once at start, keeps its key combinations and
// the keyboard report's registered, follows the system's layout and language availability, turns
// the keyboard on and off, answers its questions to the local judge model, and takes it down at
// exit. Everything runs on the UI thread except the judge's answers, which the smart keyboard's
// own thread asks for.
class SmartKeyboardServices : public ShellServicesRelay {
 public:
  // The fixed keyboard-report combination: Control+Alt+Shift+K.
  static constexpr int ReportKeyCode = 75;
  static constexpr int ReportModifiers = 14;

  struct Wiring {
    // The shell's combinations; none before the shell exists.
    std::function<ShellHotkeys*()> Combos;
    // Dictation or a secretary run is under way. Asked on the smart keyboard's own thread at every
    // word's end, so it reads only state kept safe to read from there.
    std::function<bool()> Busy;
    // The shell's judge model, which the term step shares; none keeps the judge cold.
    std::function<std::shared_ptr<LanguageModel>()> JudgeModel;
    // Where the repairs are counted; none counts nothing.
    std::shared_ptr<UsageCounters> Usage;
    // A notification from the tray icon (title, text), which tells a switch that did not hold.
    std::function<void(const QString&, const QString&)> Notify;
  };

  SmartKeyboardServices(std::shared_ptr<ShellServices> inner, Wiring wiring);
  ~SmartKeyboardServices() override;
  // Wraps the features' services.
  static void WireInto(ShellFeatures& features, Wiring wiring);

  void StartSmartKeyboard() override;
  bool SmartKeyboardOffered() const override;
  std::optional<bool> SmartKeyboardWatching() const override;
  std::optional<int> SmartKeyboardUndoModifier() const override;
  void ToggleSmartKeyboard() override;
  void UndoSmartKeyboard() override;
  void ConvertSmartKeyboardSelection() override;
  void RefreshSmartKeyboard() override;
  void ExternalInsertHappened() override;
  void DisposeTranslatorAndKeyboard() override;

  SmartKeyboardController* Controller() const;
  // The judge is wanted with a Russian or Ukrainian layout installed, or for an interface language
  // that keeps the older first-run defaults.
  static bool NeedsJudgeModel();
  // Registers the smart keyboard's combinations from its settings, or releases them all while the
  // smart keyboard is not offered.
  void RegisterSmartKeyboardHotkeys() override;
  // Reads the system's layouts and languages again on a pool task; the store tells what changed.
  static QFuture<void> RefreshSmartKeyboardAvailability();
  // The name of another keyboard-layout switcher among the running programs, for the settings
  // window; none when the core knows none of them.
  static std::optional<QString> DetectOtherSwitcherName();

 private:
  struct Parts;
  void OnAvailabilityChanged();
  // Reads the installed layouts; a list other than the last one refreshes the keyboard.
  void FollowLayoutList();
  // Makes sure the judge model is installed, then opens it, once at a time.
  QCoro::Task<void> PrewarmJudge();
  void DisposeKeyboard();

  Wiring with_;
  std::unique_ptr<Parts> parts_;
  QObject context_;  // queued work for the UI thread
  QMetaObject::Connection availability_;
  QMetaObject::Connection settings_;
  QMetaObject::Connection consent_;
  QTimer reportTimer_;
  QTimer layoutWatch_;
  std::vector<std::int64_t> layouts_;  // the installed layouts as last read
  bool disposed_ = false;
  bool prewarming_ = false;
  // Cleared at dispose: a judge installation that ends later touches nothing of this object.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  CancellationSource judgeInstall_;
};
