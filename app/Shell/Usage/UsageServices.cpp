#include "Shell/Usage/UsageServices.h"

#include <QCoro/QCoroTask>
#include <QtCore/QEventLoop>

#include <exception>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Stores/UsageConsentStore.h"

UsageServices::Uploads::Uploads(std::shared_ptr<UsageCounters> counters, UsageSender::Where where,
                                std::function<std::shared_ptr<PelkoHttp>()> makeHttp)
    : counters_(std::move(counters)), where_(std::move(where)), makeHttp_(std::move(makeHttp)) {}

bool UsageServices::Uploads::SendDue() { return counters_->SendDue(); }

void UsageServices::Uploads::Send(bool signedIn, bool final, CancellationToken cancellation) {
  // A thread that Qt did not start has no event dispatcher until its first event loop: made first,
  // the send's timers run and a cancellation's abort, posted to this thread, is delivered.
  const QEventLoop dispatcher;
  const std::shared_ptr<PelkoHttp> http = makeHttp_();
  const auto sender = std::make_shared<UsageSender>(http, where_, fallback_, std::function<std::int64_t()>(),
                                                    [](const QString& line) { AppLog::Note(line); });
  const UsageSender::ProofMaker proof = &UsageSender::Sign;
  // Waiting on a task that throws would never return: its failure is caught inside a task of ours
  // and passed on once the wait is over.
  std::exception_ptr failure;
  QCoro::waitFor([&]() -> QCoro::Task<void> {
    try {
      co_await counters_->SendAsync(signedIn, proof, sender, final, cancellation);
    } catch (...) {
      failure = std::current_exception();
    }
  }());
  http->Dispose();
  if (failure) std::rethrow_exception(failure);
}

UsageServices::UsageServices(std::shared_ptr<ShellServices> inner, std::shared_ptr<UsageCounters> counters)
    : ShellServicesRelay(std::move(inner)), counters_(std::move(counters)) {}

void UsageServices::WireInto(ShellFeatures& features, std::shared_ptr<UsageCounters> counters) {
  features.Services = std::make_shared<UsageServices>(features.Services, std::move(counters));
}

void UsageServices::StartUsage() {
  const UsageSender::Where where{CoreBridge::NetworkEndpoint(QStringLiteral("usageSignedIn")).At(QStringLiteral("https")),
                                 CoreBridge::NetworkEndpoint(QStringLiteral("usageAnonymous")).At(QStringLiteral("https"))};
  const UsageConsentStore consent;
  auto uploads = std::make_shared<Uploads>(counters_, where, [consent] {
    return std::make_shared<PelkoHttp>(std::make_shared<PelkoHttp::AsksTheCore>([consent] { return consent.Load(); }));
  });
  schedule_ = std::make_unique<UsageSchedule>(std::move(uploads), [this] { return stopped_.load(); });
  schedule_->Start();
  Inner().StartUsage();
}

void UsageServices::StopForExit() {
  stopped_ = true;
  if (schedule_) schedule_->Tick();
  Inner().StopForExit();
}

void UsageServices::SendUsageFinal(CancellationToken cancellation) {
  if (schedule_) schedule_->SendCounters(true, cancellation);
  Inner().SendUsageFinal(std::move(cancellation));
}
