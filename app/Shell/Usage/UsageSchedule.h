#pragma once

#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"

// When the usage counters go out: a UI-thread timer asks every second whether a send is due, each
// send runs in the background, and the shell makes one last send at exit. Failures are only
// logged; the counters stay queued for the next due moment.
class UsageSchedule {
 public:
  static constexpr int TickMs = 1000;

  // What the schedule drives of the usage counters.
  class Counters {
   public:
    virtual ~Counters() = default;
    // Whether the counters are due for sending now.
    virtual bool SendDue() = 0;
    // One send through an HTTP sender and a usage sender of its own, both disposed afterwards;
    // `final` closes the open usage window first. Failures, a cancellation among them, throw.
    virtual void Send(bool signedIn, bool final, CancellationToken cancellation) = 0;
  };

  // `disposed` says whether the shell has been disposed; the timer stops at the first tick that
  // finds it so.
  UsageSchedule(std::shared_ptr<Counters> counters, std::function<bool()> disposed,
                UsageConsentStore consent = {}, AccountStore account = {});

  // Starts the timer and one send at once, without waiting for it.
  void Start();
  // One send, on the calling thread: nothing without the usage consent.
  void SendCounters(bool final, CancellationToken cancellation = {});
  // One tick of the timer.
  void Tick();
  const QTimer& Timer() const { return timer_; }

  // Runs a send in the background; the thread pool unless replaced.
  std::function<void(std::function<void()>)> InBackground;
  std::function<void(const QString&)> Log;

 private:
  void SendInBackground();
  static void Send(Counters& counters, const UsageConsentStore& consent, const AccountStore& account,
                   const std::function<void(const QString&)>& log, bool final, const CancellationToken& cancellation);

  std::shared_ptr<Counters> counters_;
  std::function<bool()> disposed_;
  UsageConsentStore consent_;
  AccountStore account_;
  QTimer timer_;
};
