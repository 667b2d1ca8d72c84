/*
 * Runs the browser sign-in flow against a local HTTPS server, with the browser, the waits and the
 * secrets folder replaced by the fixture's own. Outcome queues the server's answers, runs the flow
 * once and turns its result or exception into a short string that the tests compare. Requests and
 * Paths then show what was sent: a start, the exchanges that poll for the result, and a cancel
 * when the run fails after its start. The server is shared by the tests in this process, so each
 * fixture looks only at requests made since it was built. Hooks called during the waits let a test
 * sign out, cancel or start a second run at a chosen poll.
 */
#include <gmock/gmock.h>

#include <QtCore/QTemporaryDir>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Translation/local_sender.h"
#include "Web/GoogleAccountFlow.h"
#include "Windows/DpapiSecretStore.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

using nlohmann::json;
using Answer = LocalHttpsServer::Answer;

// Lives until the process ends and keeps the requests of earlier tests; `before_` is what
// separates them.
LocalHttpsServer& GoogleServer() {
  static LocalHttpsServer server;
  return server;
}

// Taken from the core's endpoint table, so the addresses built here have the same host that the
// flow accepts.
QString ApiHost() { return CoreBridge::NetworkEndpoint(QStringLiteral("googleStart")).Host; }

QString BrowserPage(const QString& rest = QStringLiteral("?attempt=1")) {
  return QStringLiteral("https://") + ApiHost() + QStringLiteral("/api/account/pelkovox/google-app/browser") + rest;
}

// The defaults form an acceptable start: 300 seconds, an id of 64 hexadecimal digits and the
// service's own page. A test spoils one argument at a time.
Answer Start(int expires = 300, const std::string& id = std::string(64, 'a'), const QString& browser = BrowserPage()) {
  const json body = {{"attemptId", id}, {"expiresIn", expires}, {"browserURL", browser.toStdString()}};
  return {.Status = 200, .Body = QByteArray::fromStdString(body.dump())};
}

Answer Exchange(const char* body) { return {.Status = 200, .Body = body}; }

const char* kPending = R"({"status":"pending"})";
// Reports the mode "signIn", so a run in the link mode must refuse it.
const char* kComplete =
    R"({"status":"complete","mode":"signIn","user":{"email":"a@b.c","name":"Ann"},)"
    R"("providers":{"google":true,"password":false},"createdAccount":true})";

class GoogleAccountFlowTest : public ::testing::Test {
 protected:
  GoogleAccountFlowTest() { before_ = GoogleServer().Requests().size(); }

  GoogleAccountFlow Flow() {
    return GoogleAccountFlow(
        SenderTo(GoogleServer()), &store,
        [this](const QUrl& address) {
          opened.append(address);
          return browserStarts;
        },
        [this](std::chrono::milliseconds duration, CancellationToken token) -> QCoro::Task<void> {
          // The wait returns at once, so a run with many polls takes no real time; the length it
          // was asked for is checked instead.
          ++waits;
          EXPECT_EQ(duration, std::chrono::milliseconds(2000));
          // Called before the token is checked, so a hook that cancels ends the run in this same
          // wait, before another exchange is sent.
          if (onWait) onWait(waits);
          token.ThrowIfCancellationRequested();
          co_return;
        });
  }

  // The run's outcome: "ok", the failure's message key, or "cancelled".
  QString Outcome(std::deque<Answer> answers, const QString& mode = QStringLiteral("signIn"),
                  CancellationToken token = {}) {
    // The last answer is repeated for further requests, which is how a single pending answer
    // serves a whole run of polls.
    GoogleServer().Serve(std::move(answers));
    GoogleAccountFlow flow = Flow();
    try {
      // Assigned on success alone: after a failed run `result` still holds what an earlier run
      // gave.
      result = Await(flow.RunAsync(mode, QStringLiteral("ru"), token));
      return QStringLiteral("ok");
    } catch (const GoogleAccountFailure& failure) {
      return failure.MessageKey();
    } catch (const OperationCanceledException&) {
      return QStringLiteral("cancelled");
    } catch (const HttpRequestFailure&) {
      // This outcome and "unreadable" stand for exceptions that the flow passes on unchanged
      // instead of turning them into a message key.
      return QStringLiteral("request failed");
    } catch (const json::exception&) {
      return QStringLiteral("unreadable");
    }
  }

  QList<LocalHttpsServer::Request> Requests() const { return GoogleServer().Requests().mid(before_); }
  QList<QByteArray> Paths() const {
    QList<QByteArray> paths;
    // Cuts the shared prefix off, which leaves "start", "exchange" or "cancel".
    for (const auto& request : Requests()) paths.append(request.Path.mid(QByteArray("/api/account/pelkovox/google-app/").size()));
    return paths;
  }
  static json BodyOf(const LocalHttpsServer::Request& request) { return json::parse(request.Body.toStdString()); }

  // Declared before `store`, which takes its path during construction and must be destroyed before
  // the folder is removed.
  QTemporaryDir secrets;
  SessionCookieStore store{std::make_unique<DpapiSecretStore>(secrets.path()),
                           QUrl(QStringLiteral("https://") + ApiHost())};
  QList<QUrl> opened;
  bool browserStarts = true;
  int waits = 0;
  std::function<void(int)> onWait;
  std::optional<GoogleAccountFlow::Result> result;

 private:
  qsizetype before_ = 0;
};

TEST_F(GoogleAccountFlowTest, SignsInThroughTheBrowserAndSendsOnlyTheHash) {
  EXPECT_EQ(Outcome({Start(), Exchange(kPending), Exchange(kComplete)}), QStringLiteral("ok"));
  EXPECT_EQ(result, (GoogleAccountFlow::Result{{QStringLiteral("Ann"), QStringLiteral("a@b.c")}, false, true}));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), BrowserPage());
  EXPECT_EQ(Paths(), (QList<QByteArray>{"start", "exchange", "exchange"}));
  const json start = BodyOf(Requests()[0]);
  const json exchange = BodyOf(Requests()[1]);
  EXPECT_EQ(start["mode"], "signIn");
  EXPECT_EQ(start["locale"], "ru");
  EXPECT_EQ(exchange["attemptId"], std::string(64, 'a'));
  EXPECT_FALSE(start.contains("secret"));
  // The secret follows with the exchange. The check below searches the raw body of the start, so
  // the secret can't hide under another field name either.
  EXPECT_NE(exchange["secret"], start["secretHash"]) << "only the hash goes out with the start";
  EXPECT_FALSE(Requests()[0].Body.contains(QByteArray::fromStdString(exchange["secret"].get<std::string>())));
}

TEST_F(GoogleAccountFlowTest, ABadStartOpensNoBrowserAndCancelsTheAttempt) {
  // Six starts with one fault each: a lifetime one second off either way, an id of 63 or 65
  // characters, an id of the right length ending in "g", which is no hexadecimal digit, and a page
  // on another host.
  const Answer bad[] = {Start(299), Start(301), Start(300, std::string(63, 'a')), Start(300, std::string(65, 'a')),
                        Start(300, std::string(63, 'a') + "g"), Start(300, std::string(64, 'a'), QStringLiteral("https://evil.example/x"))};
  for (const Answer& start : bad) {
    // Counts what the earlier cases sent, so that the comparison below sees this case alone.
    const auto before = Requests().size();
    EXPECT_EQ(Outcome({start, Exchange("{}")}), QStringLiteral("google.error.unavailable")) << start.Body.toStdString();
    EXPECT_EQ(Paths().mid(before), (QList<QByteArray>{"start", "cancel"})) << start.Body.toStdString();
    EXPECT_EQ(BodyOf(Requests().back())["attemptId"], json::parse(start.Body.toStdString())["attemptId"])
        << "the cancel carries the prepared exchange body";
  }
  EXPECT_TRUE(opened.isEmpty());

  // Here the start is good but the browser can't be opened. The address has been handed over once
  // by then, and the attempt still has to be cancelled.
  browserStarts = false;
  EXPECT_EQ(Outcome({Start(), Exchange("{}")}), QStringLiteral("google.error.unavailable"));
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(Paths().back(), "cancel");
}

TEST_F(GoogleAccountFlowTest, OnlyTheServicesOwnBrowserPageIsTrusted) {
  const QString host = ApiHost();
  EXPECT_TRUE(GoogleAccountFlow::TrustedBrowser(BrowserPage()));
  EXPECT_TRUE(GoogleAccountFlow::TrustedBrowser(BrowserPage(QString())));
  // The addresses break the rule in different places. Port 443 is refused although it is the
  // default for https, because it is written out; "/more" shows that the path must match as a
  // whole, while a query is allowed.
  for (const QString& refused :
       {QStringLiteral("https://") + host + QStringLiteral(":443/api/account/pelkovox/google-app/browser"),
        QStringLiteral("https://me@") + host + QStringLiteral("/api/account/pelkovox/google-app/browser"),
        QStringLiteral("http://") + host + QStringLiteral("/api/account/pelkovox/google-app/browser"),
        QStringLiteral("https://other.example/api/account/pelkovox/google-app/browser"),
        BrowserPage(QStringLiteral("/more")), QStringLiteral("https://") + host + QStringLiteral("/api/other"),
        QString(), QStringLiteral("not an address")}) {
    EXPECT_FALSE(GoogleAccountFlow::TrustedBrowser(refused)) << refused.toStdString();
  }
}

TEST_F(GoogleAccountFlowTest, TheExchangeAnswerDecides) {
  struct Case {
    const char* mode;
    const char* answer;
    const char* outcome;
  };
  // An answer that says "complete" is not enough: Google must be among the providers, the email
  // must not be empty, the password flag must be present and the mode must be the one asked for. A
  // missing name is accepted.
  const Case cases[] = {
      {"signIn", R"({"status":"failed","code":"account_not_linked"})", "google.error.link"},
      {"signIn", R"({"status":"failed","code":"other"})", "google.error.unavailable"},
      {"signIn", R"({"status":"complete","mode":"signIn","user":{"email":"a@b.c"},"providers":{"google":false,"password":true},"createdAccount":false})",
       "google.error.unavailable"},
      {"signIn", R"({"status":"complete","mode":"signIn","user":{"email":""},"providers":{"google":true,"password":true},"createdAccount":false})",
       "google.error.unavailable"},
      {"signIn", R"({"status":"complete","mode":"signIn","user":{"email":"a@b.c"},"providers":{"google":true},"createdAccount":false})",
       "google.error.unavailable"},
      {"link", kComplete, "google.error.unavailable"},
      {"signIn", R"({"status":"complete","mode":"signIn","user":{"email":"a@b.c"},"providers":{"google":true,"password":true},"createdAccount":false})",
       "ok"},
      {"signIn", "[1]", "google.error.unavailable"},
  };
  for (const Case& c : cases) {
    const auto before = Requests().size();
    EXPECT_EQ(Outcome({Start(), Exchange(c.answer)}, QString::fromUtf8(c.mode)), QString::fromUtf8(c.outcome)) << c.answer;
    // A completed attempt is over and needs no cancel; after a refused answer the cancel is the
    // last request.
    EXPECT_EQ(Paths().mid(before).back(), c.outcome == std::string("ok") ? "exchange" : "cancel") << c.answer;
  }
  // Comes from the one case that ended "ok"; the refused case after it left `result` alone.
  EXPECT_EQ(result->User.Name, QString()) << "a missing name stays empty";

  // The repeated 500 answers the cancel too, and that second failure must not replace the first.
  EXPECT_EQ(Outcome({Start(), {.Status = 500}}), QStringLiteral("request failed"));
  EXPECT_EQ(Paths().back(), "cancel");
  EXPECT_EQ(Outcome({Start(), Exchange("not json")}), QStringLiteral("unreadable"));
}

TEST_F(GoogleAccountFlowTest, After150PendingAnswersItTimesOut) {
  EXPECT_EQ(Outcome({Start(), Exchange(kPending)}), QStringLiteral("google.error.timeout"));
  // 150 waits of 2 seconds make up the 300 seconds that the start allowed, with one wait before
  // each exchange.
  EXPECT_EQ(Paths().count("exchange"), 150);
  EXPECT_EQ(Paths().back(), "cancel");
  EXPECT_EQ(waits, 150);
}

TEST_F(GoogleAccountFlowTest, ASignOutOrTheCallerEndsTheRunAsCancelled) {
  // The user signs out while the flow polls: the session it began with is gone already.
  std::shared_ptr<CookieContainer> signedOut;
  // The third wait comes after two exchanges, so two are expected in the list below and no third.
  onWait = [&](int wait) {
    if (wait != 3) return;
    store.Clear();
    // Clearing puts a new container in place. The flow must notice that its own session is gone
    // and leave this one alone, which the pointer comparison at the end shows.
    signedOut = store.get_Cookies();
  };
  EXPECT_EQ(Outcome({Start(), Exchange(kPending)}), QStringLiteral("cancelled"));
  EXPECT_EQ(Paths(), (QList<QByteArray>{"start", "exchange", "exchange", "cancel"}));
  EXPECT_EQ(store.get_Cookies(), signedOut) << "the new session is not cleared";

  // The caller gives up during a sign-in: the captured session is cleared at once.
  CancellationSource caller;
  const auto captured = store.get_Cookies();
  std::shared_ptr<CookieContainer> afterCancel;
  // The counter runs on across runs of one fixture, so without the reset the hook would never see
  // wait 2 again.
  waits = 0;
  onWait = [&](int wait) {
    if (wait != 2) return;
    caller.Cancel();
    // Read inside the hook, right after Cancel returns, to show that the session is cleared by the
    // cancellation itself and not later, when the run has ended.
    afterCancel = store.get_Cookies();
  };
  const auto before = Requests().size();
  EXPECT_EQ(Outcome({Start(), Exchange(kPending)}, QStringLiteral("signIn"), caller.Token()), QStringLiteral("cancelled"));
  EXPECT_NE(afterCancel, captured);
  EXPECT_EQ(Paths().mid(before), (QList<QByteArray>{"start", "exchange", "cancel"}));

  // In the link mode the session stays as it was.
  CancellationSource linking;
  const auto kept = store.get_Cookies();
  waits = 0;
  onWait = [&](int) { linking.Cancel(); };
  EXPECT_EQ(Outcome({Start(), Exchange(kPending)}, QStringLiteral("link"), linking.Token()), QStringLiteral("cancelled"));
  EXPECT_EQ(store.get_Cookies(), kept);
}

TEST_F(GoogleAccountFlowTest, OneRunAtATimeAndOnlyKnownModes) {
  GoogleServer().Serve({Start(), Exchange(kPending)});
  GoogleAccountFlow flow = Flow();
  bool second = false;
  // The second run starts on the same flow object from within the first one's wait, while the
  // first is certain to be unfinished.
  onWait = [&](int wait) {
    if (wait != 1) return;
    try {
      Await(flow.RunAsync(QStringLiteral("signIn"), QString(), {}));
    } catch (const GoogleAccountFailure& failure) {
      second = failure.MessageKey() == QStringLiteral("google.error.unavailable");
    }
    // Replaces the repeated pending answer, so that the first run's next exchange completes it.
    GoogleServer().Serve({Exchange(kComplete)});
  };
  EXPECT_EQ(Await(flow.RunAsync(QStringLiteral("signIn"), QString(), {})).User.Email, QStringLiteral("a@b.c"));
  EXPECT_TRUE(second) << "the second run is refused and the first goes on";
  // An unknown mode is a caller's mistake and gives invalid_argument, not a failure with a message
  // key for the user.
  EXPECT_THROW(Await(flow.RunAsync(QStringLiteral("other"), QString(), {})), std::invalid_argument);
}

}  // namespace
