/*
 * Checks how the bug hunt client turns its gate, its session, the server's answer and transport
 * errors into one kind of result. Run queues the answers on a local HTTPS server, builds a client,
 * and awaits a single operation on it. Tests then look at the outcome, status and error key, and
 * at the requests that reached the server. A client needs both `admitted` and a session cookie
 * before it sends, so tests that expect a request call SignIn first. The server is shared within
 * the process, and each fixture skips the requests made before it.
 */
#include <gmock/gmock.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkCookie>

#include "Foundation/CoreBridge.h"
#include "Translation/local_sender.h"
#include "Web/HuntClient.h"
#include "Windows/DpapiSecretStore.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& HuntServer() {
  static LocalHttpsServer server;
  return server;
}

Answer HuntAnswer(int status, const char* body) { return {.Status = status, .Body = body}; }

class HuntClientTest : public ::testing::Test {
 protected:
  // The cookie store is tied to the host of the core's own endpoint, the same host that SignIn
  // gives its cookie.
  HuntClientTest() {
    before_ = HuntServer().Requests().size();
    const QUrl api(QStringLiteral("https://") + CoreBridge::NetworkEndpoint(QStringLiteral("huntMe")).Host);
    cookies_ = std::make_unique<SessionCookieStore>(std::make_unique<DpapiSecretStore>(secrets_.path()), api);
  }

  // Puts the session straight into the cookie container, without a sign-in request. The expiry
  // lies a day ahead so that the session counts as live.
  void SignIn() {
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(CoreBridge::NetworkEndpoint(QStringLiteral("huntMe")).Host);
    session.setPath(QStringLiteral("/"));
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    cookies_->get_Cookies()->insertCookie(session);
  }

  HuntClient Client() {
    // The gate reads `admitted` when it is asked, so a test can change the flag at any time before
    // the operation.
    return HuntClient(SenderTo(HuntServer(), cookies_.get()), [this] { return admitted; });
  }

  // One operation against the answers given.
  template <class Operation>
  auto Run(std::deque<Answer> answers, Operation operation) {
    HuntServer().Serve(std::move(answers));
    HuntClient client = Client();
    // The client is a local variable, so the operation has to finish here; a task returned
    // unfinished would outlive it.
    return Await(operation(client));
  }
  // Gives back a callable and not a task, because the client it works on is first made inside Run.
  static auto Me() {
    return [](HuntClient& client) { return client.MeAsync({}); };
  }
  static auto MarkRead() {
    return [](HuntClient& client) { return client.MarkReadAsync(7, {}); };
  }

  QList<LocalHttpsServer::Request> Requests() const { return HuntServer().Requests().mid(before_); }

  bool admitted = true;

 private:
  QTemporaryDir secrets_;
  std::unique_ptr<SessionCookieStore> cookies_;
  qsizetype before_ = 0;
};

TEST_F(HuntClientTest, NothingLeavesWithoutTheGateOrASession) {
  admitted = false;
  // With a session in place, the closed gate is the one thing left that can stop the request.
  SignIn();
  const auto refused = Run({HuntAnswer(200, "{}")}, Me());
  EXPECT_EQ(refused.Outcome, HuntOutcome::NotAdmitted);
  EXPECT_EQ(refused.ErrorKey, QStringLiteral("bugReport.error.noConsent"));
  EXPECT_FALSE(refused.RetryLater);
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(HuntClientTest, WithoutALiveSessionTheAnswerIsUnauthorizedAsFromTheServer) {
  // The server has a 200 ready that must not be fetched: the client has to come to the 401 by
  // itself, and the loop below holds it to the same result as a real one.
  const auto unsigned_ = Run({HuntAnswer(200, "{}")}, Me());
  EXPECT_TRUE(Requests().isEmpty());
  SignIn();
  const auto answered = Run({HuntAnswer(401, "{}")}, Me());
  EXPECT_EQ(Requests().size(), 1);
  for (const auto& result : {unsigned_, answered}) {
    EXPECT_EQ(result.Outcome, HuntOutcome::Unauthorized);
    EXPECT_EQ(result.Status, 401);
    EXPECT_EQ(result.ErrorKey, CoreBridge::HuntError(401, QString()).first);
  }
}

TEST_F(HuntClientTest, TheStatusAndTheBodyDecideTheOutcome) {
  SignIn();
  // HTTP dates have English day and month names, so the C locale is used and not the machine's.
  const QString past = QLocale::c().toString(QDateTime::currentDateTimeUtc().addDays(-1),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
  struct Case {
    Answer answer;
    HuntOutcome outcome;
    std::int32_t status;
    std::optional<QString> code;
    std::optional<std::chrono::seconds> retryAfter;
  };
  // A 204 succeeds without a body, but a 200 with an empty or unreadable one fails and keeps its
  // status. A redirect is not followed. The code comes from "error" if that is a text that isn't
  // empty, otherwise from "code": an "error" of "" or 5 gives "X". A Retry-After in seconds is
  // taken as it is, and a date already past gives 0, not a negative wait.
  const Case cases[] = {
      {{.Status = 204}, HuntOutcome::Ok, 204, std::nullopt, std::nullopt},
      {HuntAnswer(200, ""), HuntOutcome::Failed, 200, std::nullopt, std::nullopt},
      {HuntAnswer(200, "not json"), HuntOutcome::Failed, 200, std::nullopt, std::nullopt},
      {{.Status = 302, .Headers = {{"Location", "https://127.0.0.1:1/"}}}, HuntOutcome::Failed, 302, std::nullopt, std::nullopt},
      {HuntAnswer(500, R"({"error":"","code":"X"})"), HuntOutcome::Failed, 500, QStringLiteral("X"), std::nullopt},
      {HuntAnswer(500, R"({"error":"E","code":"X"})"), HuntOutcome::Failed, 500, QStringLiteral("E"), std::nullopt},
      {HuntAnswer(500, R"({"error":5,"code":"X"})"), HuntOutcome::Failed, 500, QStringLiteral("X"), std::nullopt},
      {{.Status = 429, .Body = "{}", .Headers = {{"Retry-After", "120"}}}, HuntOutcome::Failed, 429, std::nullopt,
       std::chrono::seconds(120)},
      {{.Status = 429, .Body = "{}", .Headers = {{"Retry-After", past.toLatin1()}}}, HuntOutcome::Failed, 429,
       std::nullopt, std::chrono::seconds(0)},
  };
  for (const Case& c : cases) {
    const auto result = Run({c.answer}, MarkRead());
    EXPECT_EQ(result.Outcome, c.outcome) << c.status << " " << c.answer.Body.toStdString();
    EXPECT_EQ(result.Status, c.status) << c.answer.Body.toStdString();
    EXPECT_EQ(result.Code, c.code) << c.answer.Body.toStdString();
    EXPECT_EQ(result.RetryAfter, c.retryAfter) << c.status;
    // The expected key is asked of the core with the same status and code, so the test checks the
    // hand-over and doesn't repeat the table of messages.
    const QString key = c.outcome == HuntOutcome::Ok ? QString() : CoreBridge::HuntError(c.status, c.code.value_or(QString())).first;
    EXPECT_EQ(result.ErrorKey, key) << c.status;
  }
}

TEST_F(HuntClientTest, TransportTroubleIsOfflineAndTheCallersCancellationCancels) {
  SignIn();
  // The header promises 100 bytes and one arrives. Although a 200 was received, the result counts
  // as offline, with status 0.
  const auto cut = Run({{.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{"}}, MarkRead());
  EXPECT_EQ(cut.Outcome, HuntOutcome::Offline);
  EXPECT_EQ(cut.Status, 0);
  EXPECT_EQ(cut.ErrorKey, QStringLiteral("bugReport.error.offline"));
  EXPECT_TRUE(cut.RetryLater);

  // Cancelled before the start: the caller gets an exception and not an outcome such as Offline.
  CancellationSource caller;
  caller.Cancel();
  EXPECT_THROW(Run({HuntAnswer(200, "{}")}, [&](HuntClient& client) { return client.MeAsync(caller.Token()); }),
               OperationCanceledException);
}

TEST_F(HuntClientTest, ReportsAreReadByTheCoreAndARefusalIsUnknown) {
  SignIn();
  // An entry without a number is left out and the rest of the list is kept, so two entries give
  // one report.
  const auto list = Run({HuntAnswer(200, R"({"reports":[{"number":3,"title":"A"},{"title":"no number"}]})")},
                        [](HuntClient& client) { return client.ReportsAsync({}); });
  ASSERT_TRUE(list.Ok());
  ASSERT_EQ(list.Value.size(), 1U);
  EXPECT_EQ(list.Value[0].Number, 3);
  EXPECT_EQ(Requests().back().Path, "/api/bug-hunt/reports");

  // For a single report nothing is left without its number, so the whole result fails although the
  // status is 200.
  const auto detail = Run({HuntAnswer(200, R"({"title":"no number"})")}, [](HuntClient& client) { return client.ReportAsync(12, {}); });
  EXPECT_EQ(detail.Outcome, HuntOutcome::Failed);
  EXPECT_EQ(detail.Status, 200);
  EXPECT_EQ(detail.ErrorKey, QStringLiteral("hunt.error.unknown"));
  EXPECT_EQ(Requests().back().Path, "/api/bug-hunt/reports/12");
}

TEST_F(HuntClientTest, RequestsCarryTheirBodiesAndEscapedQueries) {
  SignIn();
  Run({HuntAnswer(200, R"({"reports":[]})")},
      [](HuntClient& client) { return client.SimilarAsync(QStringLiteral("a b&c"), QStringLiteral("x&y"), {}); });
  // Both values are escaped in full. An ampersand left as it is would end the parameter early, and
  // "b&c" would become a parameter of its own.
  EXPECT_EQ(Requests().back().Path, "/api/bug-hunt/similar?q=a%20b%26c&kind=x%26y");

  Run({HuntAnswer(200, "{}")}, [](HuntClient& client) { return client.SetNicknameAsync(QStringLiteral("Ann"), {}); });
  EXPECT_EQ(Requests().back().Method, "PATCH");
  EXPECT_EQ(Requests().back().Body, R"({"nickname":"Ann"})");

  // Just the eight bytes that open a PNG file; the part's content type below matches the type
  // given here.
  const Screenshot shot{QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("image/png")};
  Run({{.Status = 204}}, [&](HuntClient& client) { return client.SendMessageAsync(5, QString(), {shot}, {}); });
  const QByteArray reply = Requests().back().Body;
  EXPECT_EQ(Requests().back().Path, "/api/bug-hunt/reports/5/messages");
  // An empty text leaves its part out altogether and doesn't send an empty one.
  EXPECT_FALSE(reply.contains("name=\"body\""));
  EXPECT_TRUE(reply.contains("name=\"screenshot1\"; filename=\"screenshot1.png\"\r\nContent-Type: image/png"));

  Run({{.Status = 204}}, [&](HuntClient& client) {
    return client.MeTooAsync(5, QStringLiteral("same"), QStringLiteral("1.2"), QStringLiteral("10"), {}, {});
  });
  const QByteArray meToo = Requests().back().Body;
  const auto body = meToo.indexOf("name=\"body\"");
  const auto app = meToo.indexOf("name=\"appVersion\"");
  const auto os = meToo.indexOf("name=\"osVersion\"");
  // indexOf gives -1 for a missing part, and the chain of comparisons then fails, so this checks
  // presence as well as order.
  EXPECT_TRUE(body >= 0 && body < app && app < os) << meToo.toStdString();
  EXPECT_TRUE(Requests().back().Headers.value("content-type").startsWith("multipart/form-data; boundary="));

  const auto before = Requests().size();
  // The gate is open and the session is live, so the four screenshots alone cause the refusal,
  // which comes before anything is sent.
  const auto tooMany = Run({{.Status = 204}}, [&](HuntClient& client) {
    return client.SendMessageAsync(5, QStringLiteral("x"), {shot, shot, shot, shot}, {});
  });
  EXPECT_EQ(tooMany.Outcome, HuntOutcome::NotAdmitted);
  EXPECT_EQ(Requests().size(), before) << "more screenshots than parts are never sent";
}

}  // namespace
