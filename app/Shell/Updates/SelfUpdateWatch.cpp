/*
 * Wires the updater's calls into a set of callbacks and runs the self-update from two timers. Each
 * timer enters CheckIfDue, which awaits the check, redraws and goes on to OfferIfReady, where the
 * question and the install are awaited in turn. Because disposal can happen during any of these
 * waits, disposed_ is read again after them, and both coroutines hold a shared pointer to the
 * watch. The watch must therefore be owned by a shared_ptr before Start.
 */
#include "Shell/Updates/SelfUpdateWatch.h"

#include "Foundation/AppLog.h"
#include "Web/SelfUpdateWindow.h"
#include "Windows/LaunchAtLogin.h"
#include "Foundation/Unawaited.h"

// The callbacks hold the updater by reference, so it must outlive them. ModelUpdateBusy, Redraw
// and AsksToClose keep their do-nothing defaults until the caller sets them.
SelfUpdateWatch::Wiring SelfUpdateWatch::Over(AppUpdater& updater, SharedStrings strings) {
  Wiring with;
  with.Packaged = &PackageIdentity::IsPackaged;
  with.AutomaticallyChecks = [&updater] { return updater.Settings().AutomaticallyChecks(); };
  with.CheckDue = [&updater] { return updater.CheckDue(); };
  with.Check = [&updater](CancellationToken cancellation) { return updater.CheckAsync(std::move(cancellation)); };
  with.Offer = [&updater]() -> std::optional<UpdateOffer> {
    if (updater.Phase() != UpdatePhase::Available) return std::nullopt;
    return updater.Offer();
  };
  with.Install = [&updater] { return updater.InstallPendingAsync(); };
  with.InstallFailure = [&updater] { return updater.MessageKey(); };
  with.WhenInstallerLaunched = [&updater](std::function<void()> then) {
    QObject::connect(&updater, &AppUpdater::InstallerLaunched, &updater, std::move(then));
  };
  with.Ask = [strings = std::move(strings)](UpdateOffer offer) { return SelfUpdateWindow::Ask(strings.Current(), std::move(offer)); };
  return with;
}

void SelfUpdateWatch::Start() {
  if (disposed_ || with_.Packaged()) return;
  // The updater outlives the watch: its event reaches the program only while this watch stands.
  with_.WhenInstallerLaunched([weak = weak_from_this()] {
    const std::shared_ptr<SelfUpdateWatch> watch = weak.lock();
    if (watch && !watch->disposed_) watch->with_.AsksToClose();
  });
  afterStart_.setSingleShot(true);
  QObject::connect(&afterStart_, &QTimer::timeout, &afterStart_, [this] {
    // Forcing skips only the due test; switched-off automatic checks still stop it.
    if (!disposed_) Unawaited::Run(CheckIfDue(true));
  });
  afterStart_.start(with_.Delay);
  QObject::connect(&tick_, &QTimer::timeout, &tick_, [this] {
    if (disposed_) {
      tick_.stop();
      return;
    }
    Unawaited::Run(CheckIfDue(false));
  });
  tick_.start(TickInterval);
}

void SelfUpdateWatch::Dispose() {
  // The half-hourly timer is not stopped here: its next timeout sees the flag and stops it.
  disposed_ = true;
  afterStart_.stop();
  ending_.Cancel();
}

QCoro::Task<> SelfUpdateWatch::CheckIfDue(bool force) {
  if (disposed_ || !with_.AutomaticallyChecks()) co_return;
  if (!force && !with_.CheckDue()) co_return;
  // Keeps the watch alive until the check has ended.
  const std::shared_ptr<SelfUpdateWatch> keep = shared_from_this();
  try {
    co_await with_.Check(ending_.Token());
    // The program may have ended while the feed was fetched: its windows are gone.
    if (disposed_) co_return;
    with_.Redraw();
    co_await OfferIfReady();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("самообновление: проверка — ") + AppLog::Loggable(failure));
  }
}

QCoro::Task<> SelfUpdateWatch::OfferIfReady() {
  // These exits leave offered_ false, so a later check can still make the offer.
  if (offered_ || disposed_ || with_.Packaged() || with_.ModelUpdateBusy()) co_return;
  const std::optional<UpdateOffer> offer = with_.Offer();
  if (!offer) co_return;
  const std::shared_ptr<SelfUpdateWatch> keep = shared_from_this();
  // Set before the first wait, so a second call while the question is open returns at once. A
  // refusal or a failed install also uses up the run's one offer.
  offered_ = true;
  try {
    if (co_await with_.Ask(*offer)) {
      // The updater answers a failed installation with false and keeps the reason itself.
      const bool started = co_await with_.Install();
      if (!started) AppLog::Note(QStringLiteral("самообновление: установка — ") + with_.InstallFailure());
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("самообновление: установка — ") + AppLog::Loggable(failure));
  }
  if (!disposed_) with_.Redraw();
}
