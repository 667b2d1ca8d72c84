#include <gtest/gtest.h>

#include <QtCore/QThreadPool>

#include <future>

#include "Shell/Usage/UsageServices.h"
#include "Translation/local_sender.h"
#include "local_https_server.h"
#include "test_files.h"

namespace {

// Counters that agreed to counting, with one event queued, and the uploads over the local server.
class UsageServicesTest : public ::testing::Test {
 protected:
  UsageServicesTest() {
    counters->SaveConsent(true, false);
    counters->RecordOnboarding(OnboardingEvent::Consent(true));
  }

  LocalHttpsServer server;
  QTemporaryDir folder;
  const UsageWindowStore window{folder.filePath(QStringLiteral("usage-window.json"))};
  std::shared_ptr<UsageCounters> counters = std::make_shared<UsageCounters>(
      std::function<void(const QString&)>(), window, UsageConsentStore(folder.filePath(QStringLiteral("usage-consent.txt"))));
  const QUrl address{server.Url(QStringLiteral("/api/telemetry/my-events"))};
  UsageServices::Uploads uploads{counters, {address, address}, [this] { return SenderTo(server); }};
};

// The schedule's uploads run on a pool thread, each through a sender made there.
TEST_F(UsageServicesTest, AnUploadOnAPoolThreadDeliversTheQueue) {
  ASSERT_EQ(window.Load()["queue"].size(), 1U);
  server.Serve({{.Status = 204}});
  std::promise<void> done;
  QThreadPool::globalInstance()->start([&] {
    uploads.Send(true, false, {});
    done.set_value();
  });
  done.get_future().get();
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests()[0].Path, "/api/telemetry/my-events");
  EXPECT_FALSE(window.Load().contains("queue"));
}

// The last upload at exit runs on a thread of its own and is cancelled from the UI thread when it
// takes too long: the request ends then, not at its own time-out, and its events stay queued.
TEST_F(UsageServicesTest, TheFinalUploadEndsWhenItIsCancelledFromAnotherThread) {
  server.Serve({{.Silent = true}});
  CancellationSource bound;
  std::future<void> sending =
      std::async(std::launch::async, [this, token = bound.Token()] { uploads.Send(true, true, token); });
  for (int i = 0; i < 3000 && server.Requests().isEmpty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(server.Requests().isEmpty());
  bound.Cancel();
  ASSERT_EQ(sending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_THROW(sending.get(), OperationCanceledException);
  EXPECT_EQ(window.Load()["queue"].size(), 1U);
}

}  // namespace
