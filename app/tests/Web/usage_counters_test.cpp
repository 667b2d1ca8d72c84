/*
 * Tests usage counting from the first recorded event to the upload. Activity is gathered in a
 * window file, closed windows and agreed onboarding events wait in that file's queue, and
 * SendAsync posts a batch and removes what the server's answer settles. Consent decides whether
 * anything is kept at all. The tests set the clock by hand, inspect the files on disk and use a
 * local HTTPS server whose answers they choose.
 */
#include <gmock/gmock.h>

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/local_sender.h"
#include "Web/UsageCounters.h"
#include "Web/UsageRegion.h"
#include "await_task.h"
#include "local_https_server.h"
#include "test_files.h"

namespace {

using nlohmann::json;
using Answer = LocalHttpsServer::Answer;

// One server serves the whole program and keeps its request list across tests, so the fixture has
// to remember where its own requests begin.
LocalHttpsServer& UsageServer() {
  static LocalHttpsServer server;
  return server;
}

// Echoes the nonce and fixes the rest, so a request body can be checked without a real key.
InstallProof FixedProof(const QString& nonce) {
  return {QStringLiteral("PEM"), QStringLiteral("device"), QStringLiteral("signature"), nonce};
}

class UsageCountersTest : public InTemporaryFolder {
 protected:
  UsageCountersTest() { before_ = UsageServer().Requests().size(); }

  // Created on first use and then kept for the whole test, because state such as the back-off
  // after failures must survive from one upload to the next. The clock lambda reads the fixture's
  // "now" at each call, so changing that field moves time at once.
  UsageCounters& Counters() {
    if (!counters_) {
      counters_ = std::make_unique<UsageCounters>([this](const QString& line) { log.push_back(line); }, Window(),
                                                  Consent(), [this] { return now; });
    }
    return *counters_;
  }
  UsageWindowStore Window() const { return UsageWindowStore(Path("usage-window.json")); }
  UsageConsentStore Consent() const { return UsageConsentStore(Path("usage-consent.txt")); }
  // Reads the file afresh, so tests see what was saved; a missing queue counts as an empty one.
  json Queue() const { return Window().Load().value("queue", json::array()); }
  bool Exists(const char* name) const { return QFile::exists(Path(name)); }

  // One upload against the local server, answered in turn by the statuses given.
  bool Upload(bool signedIn, std::deque<Answer> answers, UsageSender::ProofMaker proof = FixedProof) {
    UsageServer().Serve(std::move(answers));
    const QString base = UsageServer().Url(QString());
    // A new sender is made for each upload, but they share fallback_, which is how a session found
    // dead earlier is still remembered later.
    auto sender = std::make_shared<UsageSender>(
        SenderTo(UsageServer()),
        UsageSender::Where{QUrl(base + QStringLiteral("/api/telemetry/my-events")),
                           QUrl(base + QStringLiteral("/api/telemetry/anon-events"))},
        fallback_, [this] { return static_cast<std::int64_t>(now); },
        [this](const QString& line) { log.push_back(line); });
    return Await(Counters().SendAsync(signedIn, std::move(proof), sender, false));
  }
  QList<LocalHttpsServer::Request> Requests() const { return UsageServer().Requests().mid(before_); }
  static json BodyOf(const LocalHttpsServer::Request& request) { return json::parse(request.Body.toStdString()); }

  // Queues wizard events and lets the user agree, so that they wait for upload.
  void QueueAgreed(int count, std::size_t padding = 0) {
    for (int i = 0; i < count; ++i) {
      // Onboarding events wait outside the queue until consent is saved, so SaveConsent below is
      // what moves them in. The padding sets the event's size.
      Counters().RecordOnboarding({QStringLiteral("test.event"), {{"i", i}, {"pad", std::string(padding, 'x')}}});
    }
    Counters().SaveConsent(true, false);
  }

  double now = 1'700'000'000.0;
  std::vector<QString> log;
  CoreBridge::UsageLimitsRecord limits = CoreBridge::UsageLimits();

 private:
  std::unique_ptr<UsageCounters> counters_;
  std::shared_ptr<UsageSender::Fallback> fallback_ = std::make_shared<UsageSender::Fallback>();
  qsizetype before_ = 0;
};

TEST_F(UsageCountersTest, NothingIsCountedBeforeAYesAndANoForgetsEverything) {
  // Without consent an ordinary activity is dropped and leaves no file, whereas the onboarding
  // event recorded next is held until the user decides.
  Counters().Failed(QStringLiteral("noSpeech"), QStringLiteral("ru"), QStringLiteral("plain"));
  EXPECT_FALSE(Exists("usage-window.json"));
  Counters().RecordOnboarding(OnboardingEvent::Microphone(QStringLiteral("granted")));
  // With the second argument true the choice itself is recorded as an event too: the held
  // permission event comes first, the "yes" second.
  Counters().SaveConsent(true, true);
  EXPECT_FALSE(Exists("usage-onboarding.json"));
  const json queue = Queue();
  ASSERT_EQ(queue.size(), 2U);
  EXPECT_EQ(queue[0]["event"]["name"], "onboarding.permission");
  EXPECT_EQ(queue[1]["event"]["props"], json({{"choice", "yes"}}));
  EXPECT_EQ(queue[0]["id"].get<std::string>().size(), 32U);
  Counters().SaveConsent(true, false);
  EXPECT_EQ(Queue().size(), 2U) << "moving again adds no duplicates";

  Counters().SaveConsent(false, false);
  // A no deletes the queue together with the current window, including events agreed to earlier.
  EXPECT_FALSE(Exists("usage-window.json"));
  Counters().Failed(QStringLiteral("noSpeech"), QStringLiteral("ru"), QStringLiteral("plain"));
  EXPECT_FALSE(Exists("usage-window.json"));
}

TEST_F(UsageCountersTest, AnActivityAfter300SecondsClosesTheOldWindowAndStartsTheNext) {
  // Saved straight to the file, so no onboarding or choice event gets into the queue.
  Consent().Save(true);
  const double started = now;
  Counters().Failed(QStringLiteral("noSpeech"), QString(), QStringLiteral("plain"));
  json window = Window().Load();
  // An empty language is counted under "unknown".
  EXPECT_EQ(window["dictationFailedByLanguage"], json({{"unknown", 1}}));
  EXPECT_EQ(window["startedAt"], started);
  // Exactly 300 seconds already closes the window: it started at 1700000000 and the next activity
  // comes at 1700000300.
  now += 300;
  Counters().Failed(QStringLiteral("noSpeech"), QStringLiteral("ru"), QStringLiteral("plain"));
  window = Window().Load();
  ASSERT_EQ(window["queue"].size(), 1U) << window.dump();
  const json event = window["queue"][0]["event"];
  EXPECT_EQ(event["name"], "usage.window");
  // The event carries the start of its window in milliseconds, 1700000000000 here, and not the
  // moment it was closed.
  EXPECT_EQ(event["ts"], static_cast<std::int64_t>(started * 1000));
  EXPECT_THAT(event["props"].dump(), testing::HasSubstr("unknown"));
  EXPECT_THAT(event["props"].dump(), testing::Not(testing::HasSubstr("\"ru\""))) << "the late activity is not in the old window";
  EXPECT_EQ(window["startedAt"], now);
  EXPECT_EQ(window["dictationFailedByLanguage"], json({{"ru", 1}}));
}

TEST_F(UsageCountersTest, AWindowStartThatIsNoNumberCountsAsNone) {
  Consent().Save(true);
  // Each value is valid JSON of the wrong type, so parsing succeeds and the type of startedAt
  // itself has to be checked.
  for (const char* start : {"null", "\"x\"", "[1]", "{}", "true"}) {
    SCOPED_TRACE(start);
    WriteBytes(Path("usage-window.json"), QByteArray("{\"startedAt\":") + start + "}");
    Counters().Dictated({.Seconds = 2, .Characters = 10, .PressAction = QStringLiteral("plainDictation")});
    const json window = Window().Load();
    EXPECT_EQ(window["startedAt"], now);
    EXPECT_TRUE(window.contains("plainDictation")) << window.dump();
  }
}

TEST_F(UsageCountersTest, AnswersDecideWhatLeavesTheQueueAndFailuresBackOff) {
  QueueAgreed(2);
  // After the longest holding time even a small queue is due for sending.
  now += limits.MaxHoldSeconds;
  ASSERT_TRUE(Counters().SendDue());
  for (int failure = 1; failure <= 3; ++failure) {
    EXPECT_FALSE(Upload(false, {{.Status = 500}}));
    EXPECT_EQ(Queue().size(), 2U);
    // The wait doubles with each failure in a row and stops at an hour: once, twice, then four
    // times QuietSeconds for the three failures here. The checks on either side sit a millisecond
    // apart.
    const double wait = std::min(3600.0, std::ldexp(1.0, failure - 1) * limits.QuietSeconds);
    now += wait - 0.001;
    EXPECT_FALSE(Counters().SendDue()) << failure;
    now += 0.001;
    EXPECT_TRUE(Counters().SendDue()) << failure;
  }
  EXPECT_TRUE(Upload(false, {{.Status = 400}})) << "a 400 drops the batch as delivered";
  // With the queue empty and no window open there is nothing to keep, so the file itself goes.
  EXPECT_FALSE(Exists("usage-window.json"));
  EXPECT_FALSE(Counters().SendDue());

  const auto requests = Requests();
  // Three failed attempts and the one answered with 400: a failure is not retried within the same
  // upload.
  ASSERT_EQ(requests.size(), 4);
  const json body = BodyOf(requests.back());
  EXPECT_EQ(requests.back().Path, "/api/telemetry/anon-events");
  EXPECT_EQ(body["events"].size(), 2U);
  EXPECT_EQ(body["proof"], "signature");
  EXPECT_EQ(body["nonce"].get<std::string>().size(), 36U);
  EXPECT_EQ(body["installPublicKey"], "PEM");
  EXPECT_EQ(body["deviceId"], "device");
  EXPECT_THAT(log, testing::Contains(QStringLiteral("счётчики: 2 шт., ответ 500, остаются в очереди")));
}

TEST_F(UsageCountersTest, ADeadSessionSendsAnonymouslyAtOnceAndForAnHour) {
  QueueAgreed(1);
  // A single upload uses both answers: the 401 from the account address makes it send the same
  // batch again to the anonymous one.
  EXPECT_TRUE(Upload(true, {{.Status = 401}, {.Status = 200}}));
  QueueAgreed(1);
  // The hour runs from the 401 at 1700000000. At 3599 seconds the upload is still anonymous
  // although signedIn is true, and at 3600 the account address is tried again.
  now += 3599;
  EXPECT_TRUE(Upload(true, {{.Status = 200}}));
  QueueAgreed(1);
  now += 1;
  EXPECT_TRUE(Upload(true, {{.Status = 200}}));
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 4);
  const char* paths[] = {"/api/telemetry/my-events", "/api/telemetry/anon-events", "/api/telemetry/anon-events",
                         "/api/telemetry/my-events"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(requests[i].Path, paths[i]) << i;
  EXPECT_EQ(BodyOf(requests[0])["accountLinkConsent"], true);
  // A signed-in batch is tied to the account and carries no proof; the install key signs the
  // anonymous ones.
  EXPECT_FALSE(BodyOf(requests[0]).contains("proof"));
  EXPECT_THAT(log, testing::Contains(QStringLiteral("счётчики: сессия на сервере не жива, шлём без аккаунта")));
}

TEST_F(UsageCountersTest, WithoutAnInstallKeyNothingLeavesAndTheEventsWait) {
  QueueAgreed(3);
  EXPECT_FALSE(Upload(false, {{.Status = 200}}, [](const QString&) -> InstallProof {
    // Thrown while the batch is being signed, before any connection, which is why the server sees
    // no request and the events stay queued.
    throw SystemFailureException::Refused(QStringLiteral("ключа нет"));
  }));
  EXPECT_TRUE(Requests().isEmpty());
  EXPECT_EQ(Queue().size(), 3U);
  EXPECT_THAT(log, testing::Contains(QStringLiteral("счётчики: 3 шт. ждут, подписать нечем")));
}

TEST_F(UsageCountersTest, ABatchStopsBeforeCrossingItsSizeButTakesALargeFirstEvent) {
  // Two events of a little over 30000 bytes each do not fit one batch, so the first goes alone and
  // the second waits for the next upload.
  QueueAgreed(2, 30000);
  EXPECT_TRUE(Upload(false, {{.Status = 200}}));
  EXPECT_EQ(Queue().size(), 1U);
  // Events leave in the order they were queued, so number 1 is the one left after number 0.
  EXPECT_EQ(Queue()[0]["event"]["props"]["i"], 1);
  ASSERT_EQ(Requests().size(), 1);
  EXPECT_EQ(BodyOf(Requests()[0])["events"].size(), 1U);
}

TEST(UsageRegionTest, TheCodeIsTwoLettersAndReplacesOrRemovesTheRegion) {
  EXPECT_EQ(UsageRegion::Normalize(QStringLiteral("de")), QStringLiteral("DE"));
  // Length alone does not decide: "1A" and "д1" have two characters but are not two Latin letters.
  for (const char* bad : {"", "D", "DEU", "1A", "д1"}) EXPECT_EQ(UsageRegion::Normalize(QString::fromUtf8(bad)), std::nullopt);
  const json events = json::parse(R"([{"name":"a","props":{"region":"RU","x":1}},{"name":"b"},7])");
  // An event without props gets them for the region, and an element that is no object, the 7,
  // passes through untouched.
  EXPECT_EQ(UsageRegion::Attach(events, QStringLiteral("DE")),
            json::parse(R"([{"name":"a","props":{"region":"DE","x":1}},{"name":"b","props":{"region":"DE"}},7])"));
  // Without a region an old one is taken out, and no empty props are added to the event that had
  // none.
  EXPECT_EQ(UsageRegion::Attach(events, std::nullopt), json::parse(R"([{"name":"a","props":{"x":1}},{"name":"b"},7])"));
}

}  // namespace
