// The HTTP sender against the tests' own HTTPS server, with the core's policies and endpoints
// answered by the fake library, and the session cookies in a secret folder of the test's own.
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <future>

#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/SystemFailureException.h"
#include "Web/AnswerBody.h"
#include "Windows/DpapiSecretStore.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "fake_core/fake_core_control.h"
#include "local_https_server.h"

namespace {

using Answer = LocalHttpsServer::Answer;

const QByteArray kSession = SessionCookieStore::SessionCookieName.toUtf8();

// Shared by the fixture and the sender, so a test can change the two fields while a sender is
// alive and the next `MayGo` gives the new answer. It answers alike for any purpose.
class Gate : public PelkoHttp::IAdmission {
 public:
  CoreBridge::NetworkAdmissionRecord MayGo(const QString&) override {
    ++asked;
    // The reason comes first in the record and the permission second, the same order `Flip` relies
    // on further down.
    return {reason, allowed};
  }
  bool allowed = true;
  QString reason = QStringLiteral("allowed");
  int asked = 0;
};

// Builds the policy as JSON text by hand. `requestTimeoutSeconds` stays at 5 in each policy made
// here; only `resourceTimeoutSeconds` varies, so `Policy(false, false, 1)` limits the whole
// exchange to one second.
std::string Policy(bool cookies, bool authorization, int timeoutSeconds = 30) {
  return std::string(R"({"origin":"https://site.test","cache":false,"requestTimeoutSeconds":5,"cookies":)") +
         (cookies ? "true" : "false") + ",\"authorization\":" + (authorization ? "true" : "false") +
         ",\"resourceTimeoutSeconds\":" + std::to_string(timeoutSeconds) + "}";
}

HttpRequest Get(const QString& address) {
  HttpRequest request;
  request.Address = QUrl(address);
  return request;
}

// True only when awaiting the task throws `Failure` or a type derived from it. A task that
// completes gives false, while an exception of another type passes through and fails the test with
// its own message.
template <class Failure>
bool FailsWith(QCoro::Task<HttpResponse> task) {
  try {
    Await(std::move(task));
  } catch (const Failure&) {
    return true;
  }
  return false;
}

// Gives the message of a system refusal, or "(sent)" when an answer came back, whatever its
// status. Other exceptions pass through, so a missing session or a cancellation can't be mistaken
// for a refusal.
QString FailureOf(QCoro::Task<HttpResponse> task) {
  try {
    Await(std::move(task));
  } catch (const SystemFailureException& failure) {
    return failure.Message();
  }
  return QStringLiteral("(sent)");
}

// Whether another thread finds `lock` taken.
template <class Lock>
bool HeldElsewhere(Lock& lock) {
  // The probe has to run on another thread: the thread that owns a lock can't learn from its own
  // `try_lock` whether others are kept out. `try_lock` doesn't wait, so the caller may hold the
  // lock while it blocks in `get()`, and a lock that was free is released again.
  return std::async(std::launch::async, [&lock] {
           const bool got = lock.try_lock();
           if (got) lock.unlock();
           return !got;
         }).get();
}

class PelkoHttpTest : public DeskTest {
 protected:
  // Sets the defaults that tests override with further `SetFakeAnswer` calls. The endpoint answer
  // is one fixed text, so a test that sends a guarded purpose to another path replaces it first.
  void SetUp() override {
    DeskTest::SetUp();
    SetFakeAnswer("pelko_network_policy", Policy(true, true));
    SetFakeAnswer("pelko_network_endpoint", R"({"host":"127.0.0.1","path":"api/me","method":"GET","purpose":"hunt"})");
  }

  std::unique_ptr<PelkoHttp> Sender() {
    const int port = QUrl(server.Url()).port();
    return std::make_unique<PelkoHttp>(gate, store.get(), [port](std::shared_ptr<CookieContainer> cookies, bool follow) {
      return std::make_shared<HttpHandler>(std::move(cookies), follow, std::make_unique<ToLocalServer>(port));
    });
  }

  // Puts the cookie into the store's live container only; nothing is written to the secret folder
  // here. A second call with another value replaces the cookie, since name, host and path are the
  // same.
  void GiveSession(const QByteArray& value = "s1") {
    store->get_Cookies()->setCookiesFromUrl({QNetworkCookie(kSession, value)}, QUrl(QStringLiteral("https://127.0.0.1/")));
  }

  // Declared before `store`, whose initialiser reads its path. Members are destroyed in reverse
  // order, so the folder is removed only after the store is gone.
  QTemporaryDir secrets;
  LocalHttpsServer server;
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::unique_ptr<SessionCookieStore> store = std::make_unique<SessionCookieStore>(
      std::make_unique<DpapiSecretStore>(secrets.path()), QUrl(QStringLiteral("https://127.0.0.1")));
};

TEST_F(PelkoHttpTest, PolicyDecidesTheHeaders) {
  // The last two columns follow from the first three: a header survives only if the policy allows
  // it and the call is made with credentials. "Not as the account" therefore loses both headers
  // although the policy allows both.
  const struct {
    const char* name;
    bool cookies, authorization, withCredentials;
    bool keepsAuthorization, keepsCookie;
  } cases[] = {
      {"both allowed", true, true, true, true, true},
      {"not as the account", true, true, false, false, false},
      {"policy without authorization", true, false, true, false, true},
      {"policy without cookies", false, true, true, true, false},
  };
  auto sender = Sender();
  for (const auto& c : cases) {
    // The policy changes between sends of one sender, so the sender has to use the current policy
    // for each send. One remembered from the first row would break the third and fourth.
    SetFakeAnswer("pelko_network_policy", Policy(c.cookies, c.authorization));
    server.Serve({Answer{.Status = 200, .Body = "ok"}});
    HttpRequest request = Get(server.Url(QStringLiteral("/catalog")));
    request.SetHeader("Authorization", "Bearer t");
    request.SetHeader("Cookie", "manual=1");
    // The container passed in is empty, so a cookie header seen by the server can only be the
    // `manual=1` set above, not one from the session store.
    auto response = Await(sender->SendAsync(QStringLiteral("catalog"), request, {}, std::make_shared<CookieContainer>(),
                                            c.withCredentials));
    EXPECT_EQ(response.StatusCode(), 200) << c.name;
    const auto seen = server.Requests().constLast().Headers;
    EXPECT_EQ(seen.contains("authorization"), c.keepsAuthorization) << c.name;
    EXPECT_EQ(seen.contains("cookie"), c.keepsCookie) << c.name;
    EXPECT_EQ(seen.value("origin"), "https://site.test") << c.name;
    // This follows from `"cache":false` in the policy; the request itself sets no such header.
    EXPECT_EQ(seen.value("cache-control"), "no-cache, no-store") << c.name;
  }
}

TEST_F(PelkoHttpTest, RefusalsAndBadArguments) {
  auto sender = Sender();
  gate->allowed = false;
  gate->reason = QStringLiteral("noStatisticsConsent");
  EXPECT_EQ(FailureOf(sender->SendAsync(QStringLiteral("usage"), Get(server.Url()))),
            QStringLiteral("система отказала: наружу по поводу «usage» не пошли: noStatisticsConsent"));
  EXPECT_EQ(sender->RefusalCount(), 1);
  EXPECT_EQ(sender->LastRefusal(), QStringLiteral("noStatisticsConsent"));
  // The gate still refuses at this point, yet the bad argument is what gets reported: arguments
  // are checked before admission. With the order reversed, a system refusal would escape
  // `FailsWith` instead.
  EXPECT_TRUE(FailsWith<std::invalid_argument>(sender->SendAsync(QString(), Get(server.Url()))));
  EXPECT_TRUE(FailsWith<std::invalid_argument>(sender->SendAsync(QStringLiteral("model"), std::nullopt)));
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(PelkoHttpTest, AskingTheCoreSendsTheConsentsAndSurvivesItsSilence) {
  // Built without consent callbacks, it sends null for the statistics consent, meaning no answer
  // is known, but false for the report consent.
  PelkoHttp::AsksTheCore asker;
  SetFakeAnswer("pelko_network_admission", R"({"allowed":true,"reason":"allowed"})");
  EXPECT_TRUE(asker.MayGo(QStringLiteral("usage")).Allowed);
  EXPECT_EQ(FakeLastRequest("pelko_network_admission"),
            R"({"purpose":"usage","statisticsConsent":null,"reportConsent":false})");
  SetFakeAnswer("pelko_network_admission", std::nullopt);
  // No answer from the core counts as a refusal: `MayGo` returns a record with `Allowed` false and
  // the failure's text in the reason, and doesn't throw. The request recorded by the fake still
  // shows both consents as the callbacks gave them.
  const auto answer = PelkoHttp::AsksTheCore([] { return true; }, [] { return true; }).MayGo(QStringLiteral("report"));
  EXPECT_FALSE(answer.Allowed);
  EXPECT_TRUE(answer.Reason.startsWith(QStringLiteral("ядро не ответило про допуск: Ядро отказалось"))) << answer.Reason.toStdString();
  EXPECT_EQ(FakeLastRequest("pelko_network_admission"),
            R"({"purpose":"report","statisticsConsent":true,"reportConsent":true})");
}

TEST_F(PelkoHttpTest, CookiesAreSavedWhateverTheStatus) {
  auto sender = Sender();
  server.Serve({Answer{.Status = 500, .Body = "boom", .Headers = {{"Set-Cookie", kSession + "=fresh; Path=/; Secure; HttpOnly"}}}});
  auto response = Await(sender->SendAsync(QStringLiteral("account"), Get(server.Url(QStringLiteral("/session")))));
  EXPECT_EQ(response.StatusCode(), 500);

  // A second store over the same folder starts from what is on disk, so finding the cookie here
  // proves it was saved and not just kept in the first store's memory.
  SessionCookieStore reloaded(std::make_unique<DpapiSecretStore>(secrets.path()), QUrl(QStringLiteral("https://127.0.0.1")));
  const auto cookies = reloaded.get_Cookies();
  EXPECT_TRUE(reloaded.HasActiveSession(cookies, QUrl(QStringLiteral("https://127.0.0.1/api"))));
  // `value(0)` gives a default cookie when the list is empty, so a failed save shows up as a
  // mismatch instead of an access out of range.
  EXPECT_EQ(cookies->Cookies().value(0).value(), "fresh");

  // Without credentials the session is neither sent nor saved.
  server.Serve({Answer{.Status = 200, .Headers = {{"Set-Cookie", kSession + "=other"}}}});
  Await(sender->SendAsync(QStringLiteral("account"), Get(server.Url()), {}, nullptr, false));
  EXPECT_FALSE(server.Requests().constLast().Headers.contains("cookie"));
  EXPECT_EQ(SessionCookieStore(std::make_unique<DpapiSecretStore>(secrets.path()), QUrl(QStringLiteral("https://127.0.0.1")))
                .get_Cookies()->Cookies().value(0).value(),
            "fresh");
}

TEST_F(PelkoHttpTest, RedirectsAreFollowedWithoutCredentialsLeavingTheHost) {
  SetFakeAnswer("pelko_network_policy", Policy(false, true));
  auto sender = Sender();
  const struct {
    const char* name;
    QByteArray location;
    bool keepsAuthorization;
  } cases[] = {
      {"same host", "/next", true},
      {"another host", "https://elsewhere.test/next", false},
      {"another port", "https://127.0.0.1:8443/next", false},
  };
  for (const auto& c : cases) {
    server.Serve({Answer{.Status = 302, .Headers = {{"Location", c.location}}}, Answer{.Status = 200, .Body = "there"}});
    HttpRequest request = Get(QStringLiteral("https://127.0.0.1/start"));
    request.SetHeader("Authorization", "Bearer t");
    auto response = Await(sender->SendAsync(QStringLiteral("catalog"), request));
    EXPECT_EQ(response.StatusCode(), 200) << c.name;
    const auto requests = server.Requests();
    // Stops the test if the redirect was not followed, since the checks below would then describe
    // the first request.
    ASSERT_GE(requests.size(), 2) << c.name;
    EXPECT_EQ(requests.constLast().Path, "/next") << c.name;
    EXPECT_EQ(requests.constLast().Headers.contains("authorization"), c.keepsAuthorization) << c.name;
  }

  // A report is never redirected: the caller gets the redirect itself.
  SetFakeAnswer("pelko_network_endpoint", R"({"host":"127.0.0.1","path":"api/report","method":"POST","purpose":"report"})");
  // The second answer is there to expose a followed redirect: the send would then end with status
  // 200 and two new requests instead of 302 and one.
  server.Serve({Answer{.Status = 302, .Headers = {{"Location", "/next"}}}, Answer{.Status = 200, .Body = "there"}});
  const auto before = server.Requests().size();
  auto response = Await(sender->SendAsync(QStringLiteral("report"), Get(QStringLiteral("https://127.0.0.1/api/report"))));
  EXPECT_EQ(response.StatusCode(), 302);
  EXPECT_EQ(server.Requests().size(), before + 1);
}

TEST_F(PelkoHttpTest, GuardedAddressesAreChecked) {
  auto sender = Sender();
  SetFakeAnswer("pelko_network_endpoint", R"({"host":"127.0.0.1","path":"api/report","method":"POST","purpose":"report"})");
  const QString refused = QStringLiteral("система отказала: недопустимый адрес для отчёта");
  const struct {
    const char* purpose;
    const char* address;
    bool withCredentials;
    bool acceptable;
  } cases[] = {
      {"report", "https://127.0.0.1/api/report", false, true},
      {"report", "https://127.0.0.1:444/api/report", false, false},
      {"report", "https://other.test/api/report", false, false},
      {"report", "http://127.0.0.1/api/report", true, false},
      {"report", "https://u:p@127.0.0.1/api/report", true, false},
      {"report", "/api/report", true, false},
      {"hunt", "https://other.test:444/x", false, true},
      {"hunt", "https://other.test/x", true, false},
      {"hunt", "http://other.test/x", false, false},
  };
  // With a session in place, the rows sent with credentials can fail only because of their
  // address.
  GiveSession();
  for (const auto& c : cases) {
    server.Serve({Answer{.Status = 200, .Body = "ok"}});
    const auto refusal = FailureOf(sender->SendAsync(QString::fromUtf8(c.purpose), Get(QString::fromUtf8(c.address)), {},
                                                     nullptr, c.withCredentials));
    EXPECT_EQ(refusal, c.acceptable ? QStringLiteral("(sent)") : refused) << c.purpose << " " << c.address;
  }
}

TEST_F(PelkoHttpTest, GuardedSendChecksSessionAndConsentUnderBothLocks) {
  auto sender = Sender();
  const QString hunt = QStringLiteral("https://127.0.0.1/api/me");
  server.Serve({Answer{.Status = 200, .Body = "me"}});
  EXPECT_TRUE(FailsWith<SessionMissingException>(sender->SendAsync(QStringLiteral("hunt"), Get(hunt))));
  // A session cookie with an empty value counts as no session at all, the same as a container
  // without the cookie.
  GiveSession("");
  EXPECT_TRUE(FailsWith<SessionMissingException>(sender->SendAsync(QStringLiteral("hunt"), Get(hunt))));

  GiveSession("s1");
  bool locksHeld = false;
  // Runs inside the send, just before the request starts. At that moment both the consent lock and
  // the cookie store's lock must be held, so that neither consent nor session can change between
  // this check and the start. Its result decides whether the request goes.
  const auto checked = [&] {
    locksHeld = HeldElsewhere(ReportConsentStore::Lock()) && HeldElsewhere(store->Lock());
    return true;
  };
  auto response = Await(sender->SendAsync(QStringLiteral("hunt"), Get(hunt), {}, nullptr, true, checked));
  EXPECT_EQ(response.StatusCode(), 200);
  EXPECT_TRUE(locksHeld);
  EXPECT_EQ(server.Requests().constLast().Headers.value("cookie"), kSession + "=s1");

  // Consent withdrawn between the first check and the start: nothing goes out, nothing is counted.
  const auto sent = server.Requests().size();
  // The gate allows this send and the session is present; the callback's false alone stops it.
  EXPECT_TRUE(FailsWith<AdmissionWithdrawnException>(
      sender->SendAsync(QStringLiteral("hunt"), Get(hunt), {}, nullptr, true, [] { return false; })));
  gate->allowed = true;
  int answers = 0;
  struct Flip : PelkoHttp::IAdmission {
    int* answers;
    // Allows the first question and refuses the later ones: the counter goes to 1 and compares
    // equal, then to 2 and doesn't. The admission is thus granted at the first check and gone at
    // the one before the start.
    CoreBridge::NetworkAdmissionRecord MayGo(const QString&) override { return {QString(), ++*answers == 1}; }
  };
  auto flipping = std::make_shared<Flip>();
  flipping->answers = &answers;
  PelkoHttp regated(flipping, store.get());
  EXPECT_TRUE(FailsWith<AdmissionWithdrawnException>(regated.SendAsync(QStringLiteral("hunt"), Get(hunt))));
  // Exactly two questions per guarded send. With only the first, the withdrawal would go
  // unnoticed.
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(server.Requests().size(), sent);
  // A withdrawal is an exception of its own and leaves the refusal count alone, unlike the refusal
  // by the gate in `RefusalsAndBadArguments`.
  EXPECT_EQ(sender->RefusalCount(), 0);
}

TEST_F(PelkoHttpTest, TheLastConsentCheckMaySaveTheConsentUnderTheLockItRunsIn) {
  auto sender = Sender();
  GiveSession("s1");
  const ReportConsentStore consent(profile.path() + QStringLiteral("/report-consent.txt"), false);
  // The callback runs on the thread that already holds the consent lock, so `Save` and `Load` have
  // to finish there without waiting for that lock; otherwise the send would hang. `Load` then
  // returns the false just saved, which withdraws the admission.
  const auto withdrawn = [&consent] {
    consent.Save(false);
    return consent.Load();
  };
  const auto sent = server.Requests().size();
  EXPECT_TRUE(FailsWith<AdmissionWithdrawnException>(
      sender->SendAsync(QStringLiteral("hunt"), Get(QStringLiteral("https://127.0.0.1/api/me")), {}, nullptr, true, withdrawn)));
  EXPECT_EQ(server.Requests().size(), sent);
}

TEST_F(PelkoHttpTest, TimeOutAndCancellationEndTheWait) {
  auto sender = Sender();
  SetFakeAnswer("pelko_network_policy", Policy(false, false, 1));
  server.Serve({Answer{.Silent = true}});
  // Running out of time ends in the same exception as a cancellation by the caller.
  EXPECT_TRUE(FailsWith<OperationCanceledException>(sender->SendAsync(QStringLiteral("model"), Get(server.Url()))));

  SetFakeAnswer("pelko_network_policy", Policy(false, false, 600));
  CancellationSource cancel;
  // The timer fires while `Await` runs the event loop. Its 50 ms come well before the policy's
  // limits of 5 and 600 seconds, so it is the token that ends the wait.
  QTimer::singleShot(50, [&cancel] { cancel.Cancel(); });
  EXPECT_TRUE(FailsWith<OperationCanceledException>(
      sender->SendAsync(QStringLiteral("model"), Get(server.Url()), cancel.Token())));

  // A stalled body is the caller's to wait for: the send ends at the headers.
  server.Serve({Answer{.Status = 200, .Body = QByteArray(1000, 'x'), .StallAfter = 10}});
  auto response = Await(sender->SendAsync(QStringLiteral("model"), Get(server.Url())));
  EXPECT_EQ(response.StatusCode(), 200);
}

TEST_F(PelkoHttpTest, TheTimeOutCoversTheBodyAndABodyReadWholeHasItsCap) {
  auto sender = Sender();
  SetFakeAnswer("pelko_network_policy", Policy(false, false, 1));
  server.Serve({Answer{.Status = 200, .Body = QByteArray(1000, 'x'), .StallAfter = 10}});
  HttpResponse stalled = Await(sender->SendAsync(QStringLiteral("version"), Get(server.Url())));
  QElapsedTimer waited;
  waited.start();
  // `AnswerBody` gets an empty token, so only the policy's one-second limit, still in force after
  // the headers have arrived, can end this read. Without it the wait for the other 990 bytes would
  // have no end.
  EXPECT_THROW(Await(AnswerBody(stalled, {}, kServiceAnswerBytes)), OperationCanceledException)
      << "a server that stalls after the headers";
  EXPECT_LT(waited.elapsed(), 5000);

  SetFakeAnswer("pelko_network_policy", Policy(false, false, 600));
  const struct {
    qint64 size;
    bool read;
  } bodies[] = {{1000, true}, {1001, false}, {kServiceAnswerBytes + 1, false}};
  // The cap is inclusive. A body of 1000 bytes under a cap of 1000 is read, and 1001 bytes under
  // the same cap fail; the last row goes one byte over the service's own cap.
  for (const auto& body : bodies) {
    server.Serve({Answer{.Status = 200, .Body = QByteArray(body.size, 'y')}});
    HttpResponse response = Await(sender->SendAsync(QStringLiteral("version"), Get(server.Url())));
    const std::int64_t cap = body.size > kServiceAnswerBytes ? kServiceAnswerBytes : 1000;
    if (body.read) {
      EXPECT_EQ(Await(AnswerBody(response, {}, cap)).size(), body.size);
    } else {
      EXPECT_THROW(Await(AnswerBody(response, {}, cap)), HttpRequestFailure) << body.size;
    }
  }
}

TEST_F(PelkoHttpTest, BrokenAnswersFailWithoutAStatus) {
  auto sender = Sender();
  SetFakeAnswer("pelko_network_policy", Policy(false, false));
  // No status line, a status that isn't a number, and headers cut off midway. Each must fail with
  // no status code, so a caller can tell a broken answer from an HTTP error.
  for (const QByteArray& raw : {QByteArray("garbage\r\n\r\n"), QByteArray("HTTP/1.1 abc\r\n\r\n"), QByteArray("HTTP/1.1 200 OK\r\nContent-")}) {
    server.Serve({Answer{.Raw = raw}});
    try {
      Await(sender->SendAsync(QStringLiteral("model"), Get(server.Url())));
      ADD_FAILURE() << raw.toStdString();
    } catch (const HttpRequestFailure& failure) {
      EXPECT_FALSE(failure.StatusCode().has_value()) << raw.toStdString();
    }
  }

  // A body cut short ends in the reply's error, for the caller reading it.
  server.Serve({Answer{.Status = 200, .Body = QByteArray(100000, 'x'), .CutAfter = 5000}});
  auto response = Await(sender->SendAsync(QStringLiteral("model"), Get(server.Url())));
  auto* reply = response.Reply();
  // The check comes first because a reply that has already finished won't emit `finished` again,
  // and waiting for it would hang. The reply is passed as a parameter, which the coroutine keeps
  // in its own frame.
  if (!reply->isFinished()) Await([](QNetworkReply* r) -> QCoro::Task<> { co_await qCoro(r, &QNetworkReply::finished); }(reply));
  EXPECT_NE(reply->error(), QNetworkReply::NoError);
}

TEST_F(PelkoHttpTest, ANewContainerReplacesTheSessionClientAndCancelsItsRequests) {
  auto sender = Sender();
  SetFakeAnswer("pelko_network_policy", Policy(true, true, 600));
  server.Serve({Answer{.Silent = true}});
  // The task starts at once and runs to its first wait without being awaited, so the request is
  // under way while the test goes on. Awaiting it later collects the outcome.
  auto pending = sender->SendAsync(QStringLiteral("account"), Get(server.Url()));
  const auto old = sender->SessionClient(store->get_Cookies(), true);
  while (server.Requests().isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  // Clearing gives the store a new container. Asking for the client with that container is what
  // drops the old client and cancels its request.
  store->Clear();
  const auto renewed = sender->SessionClient(store->get_Cookies(), true);
  EXPECT_NE(renewed, old);
  EXPECT_TRUE(FailsWith<OperationCanceledException>(std::move(pending)));
  // The same container gives the same client back, so requests of one session share it.
  EXPECT_EQ(sender->SessionClient(store->get_Cookies(), true), renewed);
}

class SessionCookieStoreTest : public DeskTest {
 protected:
  // Writes the text straight under the store's key, past `SessionCookieStore::Save`, so that tests
  // can store damaged content that saving would not produce.
  void Store(const QByteArray& json) { DpapiSecretStore(secrets.path()).Write(json, SessionCookieStore::SecretKey); }
  std::optional<QByteArray> Stored() const { return DpapiSecretStore(secrets.path()).Read(SessionCookieStore::SecretKey); }
  QStringList Names(SessionCookieStore& store) {
    QStringList names;
    for (const auto& cookie : store.get_Cookies()->Cookies()) names.append(QString::fromUtf8(cookie.name()));
    return names;
  }
  QTemporaryDir secrets;
  const QUrl base{QStringLiteral("https://api.test")};
};

TEST_F(SessionCookieStoreTest, LoadingSkipsExpiredAndUnreadableEntries) {
  // `expires` is pasted in as raw JSON, so a case can pass a number, null or a quoted string.
  const auto entry = [](const std::string& name, const std::string& expires) {
    return R"({"name":")" + name + R"(","value":"v","path":"/","secure":true,"httpOnly":true,"expires":)" + expires + "}";
  };
  // Expiry is counted in steps of 100 nanoseconds from the start of year 1. 3155378975999999999 is
  // the last step of year 9999 and is accepted; one more can't be held as a date, so that entry is
  // skipped. A null expiry has no end. A bad entry costs only itself, but a document that isn't an
  // array of entries, or is nested too deeply, gives an empty container.
  const struct {
    std::string json;
    QStringList names;
  } cases[] = {
      {"[" + entry("old", "630000000000000000") + "," + entry("live", "3155378975999999999") + "]",
       {QStringLiteral("live")}},
      {"[" + entry("a", "null") + R"(,{"value":"v","path":null,"secure":false,"httpOnly":false,"expires":null},)" +
           entry("c", "null") + "]",
       {QStringLiteral("a"), QStringLiteral("c")}},
      {"[" + entry("huge", "3155378976000000000") + "," + entry("text", "\"soon\"") + "," + entry("ok", "null") + "]",
       {QStringLiteral("ok")}},
      {R"({"name":"x"})", {}},
      {"not json", {}},
      {std::string(100000, '[') + std::string(100000, ']'), {}},
  };
  for (const auto& c : cases) {
    Store(QByteArray::fromStdString(c.json));
    SessionCookieStore store(std::make_unique<DpapiSecretStore>(secrets.path()), base);
    EXPECT_EQ(Names(store), c.names) << c.json;
  }
}

TEST_F(SessionCookieStoreTest, SavingKeepsOnlyTheServiceHostAndRoundTrips) {
  SessionCookieStore store(std::make_unique<DpapiSecretStore>(secrets.path()), base);
  const auto own = store.get_Cookies();
  QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "tok");
  session.setExpirationDate(QDateTime(QDate(2100, 1, 2), QTime(3, 4, 5), Qt::UTC));
  session.setHttpOnly(true);
  session.setPath(QStringLiteral("/a"));
  own->setCookiesFromUrl({session}, QUrl(QStringLiteral("https://api.test/a/b")));
  own->setCookiesFromUrl({QNetworkCookie("elsewhere", "x")}, QUrl(QStringLiteral("https://other.test/")));
  store.Save(own);
  // The text is compared exactly, so field order matters too. The host isn't written: the store
  // only saves cookies of its base address, and loading puts them back there. 2100-01-02 03:04:05
  // UTC is 66238139045 seconds from the start of year 1, times ten million.
  EXPECT_EQ(Stored().value_or("(none)").toStdString(),
            R"([{"name":")" + SessionCookieStore::SessionCookieName.toStdString() +
                R"(","value":"tok","path":"/a","secure":false,"httpOnly":true,"expires":662381390450000000}])");

  SessionCookieStore reloaded(std::make_unique<DpapiSecretStore>(secrets.path()), base);
  // The cookie's path `/a` covers `/a/x`, so the session is found under an address other than the
  // one that set it.
  EXPECT_TRUE(reloaded.HasActiveSession(reloaded.get_Cookies(), QUrl(QStringLiteral("https://api.test/a/x"))));
  EXPECT_FALSE(reloaded.HasActiveSession(std::make_shared<CookieContainer>(), QUrl(QStringLiteral("https://api.test/a/x"))));

  // Another container is never saved; a container holding only other hosts removes the copy.
  store.Save(std::make_shared<CookieContainer>());
  EXPECT_TRUE(Stored().has_value());
  for (const auto& cookie : own->Cookies()) {
    if (cookie.domain() == QStringLiteral("api.test")) own->deleteCookie(cookie);
  }
  store.Save(own);
  EXPECT_FALSE(Stored().has_value());

  own->setCookiesFromUrl({QNetworkCookie(SessionCookieStore::SessionCookieName.toUtf8(), "")}, base);
  EXPECT_FALSE(store.HasActiveSession(own, base));
  store.Save(own);
  // Clearing on behalf of a container that isn't the store's current one does nothing, so the
  // check below still finds `own`. Without an argument, the call replaces the container and
  // removes the saved copy.
  store.Clear(std::make_shared<CookieContainer>());
  EXPECT_EQ(store.get_Cookies(), own);
  store.Clear();
  EXPECT_NE(store.get_Cookies(), own);
  EXPECT_FALSE(Stored().has_value());
}

}  // namespace
