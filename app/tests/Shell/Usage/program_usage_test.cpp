// The usage counters as the program's start sends them, over its own senders: the queue an earlier
// run left goes out at the start and at the exit only with the user's consent; a refusal, no
// network or a cut answer keeps every counted event for a later run, and a delivered one is never
// sent again.
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QThreadPool>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"

namespace program_usage_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;
using nlohmann::json;

LocalHttpsServer& UsageService() {
  static LocalHttpsServer server;
  return server;
}

class ProgramUsageTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    consent_ = UsageConsentStore().Load();
    AccountStore().Forget();
    Forget();
  }
  void TearDown() override {
    Stop();
    UsageService().Route({});
    Forget();
    UsageConsentStore().Save(consent_);
    ProgramOnDesk::TearDown();
  }
  static void Forget() {
    const UsageWindowStore window;
    window.TryClear();
    window.OnboardingQueue().TryClear();
  }

  // An earlier run's queue of two events, whose names the uploads carry.
  static void QueueFromAnEarlierRun() {
    json queue = json::array();
    for (const char* name : {"onboarding.step.first", "onboarding.step.second"}) {
      queue.push_back({{"id", std::string(name) + "-id"},
                       {"at", QDateTime::currentMSecsSinceEpoch() / 1000.0},
                       {"event", {{"name", name}, {"ts", QDateTime::currentMSecsSinceEpoch()}, {"props", json::object()}}}});
    }
    ASSERT_TRUE(UsageWindowStore().TrySave({{"queue", queue}}));
  }
  // How many of the earlier run's events are still queued.
  static int Queued() {
    const json window = UsageWindowStore().Load();
    int queued = 0;
    if (window.contains("queue")) {
      for (const json& event : window["queue"]) queued += event.value("id", std::string()).ends_with("-id") ? 1 : 0;
    }
    return queued;
  }
  // How many uploads carried the earlier run's first event.
  static int Uploads() {
    int uploads = 0;
    for (const LocalHttpsServer::Request& request : UsageService().Requests()) {
      if (request.Path.contains("/api/telemetry/") && request.Body.contains("onboarding.step.first")) ++uploads;
    }
    return uploads;
  }
  // One run of the program: its start, and its exit once its start's upload was answered.
  void Run(int uploadsBefore, bool expectUpload) {
    Start();
    shell->Start();
    if (expectUpload) {
      ASSERT_TRUE(EventsUntil([&] { return Uploads() > uploadsBefore; }));
    }
    // The exit of a started shell: its last upload, then what its start set going.
    QThreadPool::globalInstance()->waitForDone();
    shell->Dispose();
    shell.reset();
    features.Services->DisposeTranslatorAndKeyboard();
    Stop();
  }

 private:
  std::optional<bool> consent_;
};

TEST_F(ProgramUsageTest, ThePreviousRunsCountsGoOutOnlyWithConsentAndStayQueuedUntilDelivered) {
  const ProgramNetworkTo network(UsageService());
  std::optional<Answer> answer;
  UsageService().Route([&answer](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.contains("/api/telemetry/")) return answer;
    return Answer{.Status = 404};
  });
  struct Case {
    const char* name;
    bool queuedBefore;  // an earlier run left its queue
    std::optional<bool> consent;
    std::optional<Answer> answer;  // none: offline
    int uploads;                   // the run's uploads of the earlier run's events: one at its start, one at its exit
    int queuedAfter;
  };
  const std::vector<Case> cases = {
      {"no answer to the consent question", true, std::nullopt, Answer{.Status = 204}, 0, 2},
      {"a service that is down", false, true, Answer{.Status = 503}, 2, 2},
      {"an answer cut in its status line", false, true, Answer{.Raw = "HTTP/1.1 20"}, 2, 2},
      {"offline", false, true, std::nullopt, 0, 2},
      {"delivered", false, true, Answer{.Status = 204}, 1, 0},
      {"the next run after the delivery", false, true, Answer{.Status = 204}, 0, 0},
      {"the consent refused: the counts are let go unsent", true, false, Answer{.Status = 204}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.queuedBefore) QueueFromAnEarlierRun();
    UsageConsentStore().Save(c.consent);
    answer = c.answer;
    std::optional<ProgramNetworkTo> offline;
    if (!c.answer) offline.emplace(ProgramNetworkTo::Nowhere());
    const int before = Uploads();
    Run(before, c.uploads > 0);
    EXPECT_EQ(Uploads(), before + c.uploads) << "each upload goes out once";
    EXPECT_EQ(Queued(), c.queuedAfter) << "what was counted stays until it is delivered";
  }
  EXPECT_EQ(AppLog::Snapshot().join(u'\n').contains(u"onboarding.step.first"_s), false) << "no counted event in the log";
}

}  // namespace program_usage_test
