/*
 * Decides when the counters are sent and guards each send. The timer's tick and Start hand a send
 * to InBackground, while SendCounters runs it directly; both ways end in the static Send, which
 * checks consent and catches failures.
 */
#include "Shell/Usage/UsageSchedule.h"

#include <QtCore/QThreadPool>

#include "Foundation/AppLog.h"
#include "Speech/FailureTypeName.h"

// InBackground and Log are public and get their defaults here; a replacement must be in place
// before Start, which sends at once.
UsageSchedule::UsageSchedule(std::shared_ptr<Counters> counters, std::function<bool()> disposed,
                             UsageConsentStore consent, AccountStore account)
    : InBackground([](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }),
      Log([](const QString& line) { AppLog::Note(line); }),
      counters_(std::move(counters)),
      disposed_(std::move(disposed)),
      consent_(std::move(consent)),
      account_(std::move(account)) {
  timer_.setInterval(TickMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
}

void UsageSchedule::Start() {
  timer_.start();
  SendInBackground();
}

void UsageSchedule::SendInBackground() {
  // The send keeps what it needs, so a shell that goes away meanwhile leaves it nothing dangling.
  InBackground([counters = counters_, consent = consent_, account = account_, log = Log] {
    Send(*counters, consent, account, log, false, {});
  });
}

void UsageSchedule::Tick() {
  // Tested first, so the counters are not asked after disposal.
  if (disposed_()) {
    timer_.stop();
    return;
  }
  try {
    if (counters_->SendDue()) SendInBackground();
  } catch (const std::exception& failure) {
    Log(QStringLiteral("счётчики: расписание — ") + FailureTypeName(failure));
  }
}

void UsageSchedule::SendCounters(bool final, CancellationToken cancellation) {
  // Does not ask disposed_, so the last send still works once the timer has stopped.
  Send(*counters_, consent_, account_, Log, final, cancellation);
}

void UsageSchedule::Send(Counters& counters, const UsageConsentStore& consent, const AccountStore& account,
                         const std::function<void(const QString&)>& log, bool final,
                         const CancellationToken& cancellation) {
  try {
    // Read anew for each send, so a withdrawn consent holds from the next one.
    if (consent.Load() != true) return;
    // A non-empty stored email counts as signed in.
    counters.Send(!account.Read(QStringLiteral("email")).isEmpty(), final, cancellation);
  } catch (const std::exception& failure) {
    log(QStringLiteral("счётчики: не отправились — ") + QString::fromUtf8(failure.what()));
  }
}
