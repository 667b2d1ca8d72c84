#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/SharedStrings.h"
#include "Web/AppUpdater.h"

// The shell's schedule of self-update checks: one a little after start, then one a day on a
// half-hourly timer while automatic checks are on; a newer build is offered at most once a run
// and installed when the user agrees. An installation without package identity only. Runs on the
// UI thread between its waits.
class SelfUpdateWatch : public std::enable_shared_from_this<SelfUpdateWatch> {
 public:
  static constexpr std::chrono::milliseconds StartupDelay{5000};
  static constexpr std::chrono::milliseconds TickInterval{30 * 60 * 1000};

  struct Wiring {
    std::function<bool()> Packaged = [] { return false; };
    // The updater's side: automatic checks on, a check due, one check (ended by the watch's
    // disposal), the offer, the install.
    std::function<bool()> AutomaticallyChecks = [] { return true; };
    std::function<bool()> CheckDue = [] { return true; };
    std::function<QCoro::Task<>(CancellationToken)> Check = [](CancellationToken) -> QCoro::Task<> { co_return; };
    std::function<std::optional<UpdateOffer>()> Offer = [] { return std::optional<UpdateOffer>(); };
    std::function<QCoro::Task<bool>()> Install = []() -> QCoro::Task<bool> { co_return false; };
    // Why the last installation did not start: the updater's message key.
    std::function<QString()> InstallFailure = [] { return QString(); };
    // The question to the user: whether to install the offered build now.
    std::function<QCoro::Task<bool>(UpdateOffer offer)> Ask = [](UpdateOffer) -> QCoro::Task<bool> { co_return false; };
    // A local model update is under way: the offer waits.
    std::function<bool()> ModelUpdateBusy = [] { return false; };
    // Redraws the settings window's self-update row while it is open.
    std::function<void()> Redraw = [] {};
    // Hands a callback to the updater's installer-launched event.
    std::function<void(std::function<void()>)> WhenInstallerLaunched = [](std::function<void()>) {};
    // The program closes so that the started installer can replace it.
    std::function<void()> AsksToClose = [] {};
    std::chrono::milliseconds Delay = StartupDelay;
  };

  // Over the process's updater; the question is `SelfUpdateWindow`'s.
  static Wiring Over(AppUpdater& updater, SharedStrings strings);

  explicit SelfUpdateWatch(Wiring wiring) : with_(std::move(wiring)) {}

  // Starts the check after start and the timer; nothing for a packaged installation.
  void Start();
  QCoro::Task<> CheckIfDue(bool force);
  QCoro::Task<> OfferIfReady();
  // At exit: no check or offer starts any more.
  void Dispose();
  bool Offered() const { return offered_; }
  const QTimer& Timer() const { return tick_; }

 private:
  Wiring with_;
  // Timers rather than suspended waits, so that an exit before they fire leaves nothing waiting.
  QTimer afterStart_;
  QTimer tick_;
  // Ends a check still fetching the feed with the program, so no request is left on the wire.
  CancellationSource ending_;
  bool offered_ = false;
  bool disposed_ = false;
};
