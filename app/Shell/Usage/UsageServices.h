#pragma once

#include <atomic>
#include <memory>

#include "Shell/ShellServicesRelay.h"
#include "Shell/Usage/UsageSchedule.h"
#include "Web/UsageCounters.h"

// The shell's usage counting: the process's counters, their once-a-second schedule on the UI
// thread, and the uploads, each through an HTTP sender of its own. A session the server found
// dead keeps the uploads anonymous for an hour across all of them.
class UsageServices : public ShellServicesRelay {
 public:
  UsageServices(std::shared_ptr<ShellServices> inner, std::shared_ptr<UsageCounters> counters);
  static void WireInto(ShellFeatures& features, std::shared_ptr<UsageCounters> counters);

  void StartUsage() override;
  void StopForExit() override;
  void SendUsageFinal(CancellationToken cancellation) override;

  // What the schedule drives: the counters' due check and one upload on the calling thread.
  class Uploads : public UsageSchedule::Counters {
   public:
    Uploads(std::shared_ptr<UsageCounters> counters, UsageSender::Where where,
            std::function<std::shared_ptr<PelkoHttp>()> makeHttp);
    bool SendDue() override;
    void Send(bool signedIn, bool final, CancellationToken cancellation) override;

   private:
    std::shared_ptr<UsageCounters> counters_;
    UsageSender::Where where_;
    std::function<std::shared_ptr<PelkoHttp>()> makeHttp_;
    std::shared_ptr<UsageSender::Fallback> fallback_ = std::make_shared<UsageSender::Fallback>();
  };

 private:
  std::shared_ptr<UsageCounters> counters_;
  std::unique_ptr<UsageSchedule> schedule_;
  std::atomic<bool> stopped_{false};
};
