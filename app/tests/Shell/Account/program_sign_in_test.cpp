// The program's sign-in window as its start wires it, over the program's own senders to the maker's
// account service: the right password enters the account and closes the window; an entry the
// service turns down, a busy service, a cut answer or no network is told in the window, no account
// is kept, and one press sends one sign-in (and at most one sign-up).
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include <atomic>
#include <optional>
#include <vector>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Shell/program_on_desk.h"
#include "Web/LoginWindow.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"

namespace program_sign_in_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& AccountService() {
  static LocalHttpsServer server;
  return server;
}

class ProgramSignInTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    AccountStore().Forget();
    UsageConsentStore().Save(true);  // answered before: a sign-in closes the window at once
  }
  void TearDown() override {
    Stop();
    AccountService().Route({});
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    ProgramOnDesk::TearDown();
  }
};

TEST_F(ProgramSignInTest, TheSignInWindowEntersOverTheProgramsSendersAndTellsWhyAnEntryFailed) {
  const ProgramNetworkTo network(AccountService());
  const Strings& strings = AppShell::InterfaceStrings();
  struct Case {
    const char* name;
    std::optional<Answer> signIn;  // none: the machine is offline
    Answer signUp;                 // asked for an e-mail the service does not know
    QString told;                  // empty: signed in, the window closed
    int signUps;                   // how many sign-ups reach the service
  };
  const Answer cut{.Raw = "HTTP/1.1 20"};
  const std::vector<Case> cases = {
      {"a service that is down", Answer{.Status = 503}, {}, strings.get_Item(u"login.error.unavailable"_s), 0},
      {"too many tries", Answer{.Status = 429}, {}, strings.get_Item(u"login.error.rateLimited"_s), 0},
      {"a wrong password of a known e-mail", Answer{.Status = 401},
       Answer{.Status = 422, .Body = R"({"error":"EMAIL_TAKEN"})"}, strings.get_Item(u"login.error.credentials"_s), 1},
      {"offline", std::nullopt, {}, strings.get_Item(u"login.error.unavailable"_s), 0},
      {"a sign-in whose answer is cut in its status line", cut, {}, strings.get_Item(u"login.error.unavailable"_s), 0},
      {"a new e-mail's sign-up whose answer is cut", Answer{.Status = 401}, cut,
       strings.get_Item(u"login.error.unavailable"_s), 1},
      {"the right password", Answer{.Body = "{}"}, {}, QString(), 0},
  };
  std::optional<Answer> signIn;
  Answer signUp;
  std::atomic<int> entries = 0;
  std::atomic<int> signUps = 0;
  std::atomic<int> signUpsBefore = 0;
  std::atomic<int> refreshed = 0;
  AccountService().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/sign-in/email")) {
      ++entries;
      return signIn;
    }
    if (request.Path.endsWith("/sign-up/app")) {
      // A sign-up whose answer was cut made the account: asked again, its e-mail is taken.
      const bool again = signUps++ > signUpsBefore;
      return again && !signUp.Raw.isEmpty() ? Answer{.Status = 422, .Body = R"({"error":"EMAIL_TAKEN"})"} : signUp;
    }
    if (request.Path.endsWith("/get-session")) return Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})"};
    if (request.Path.endsWith("/providers")) {
      ++refreshed;
      return Answer{.Body = R"({"google":false,"password":true})"};
    }
    return Answer{.Status = 404};
  });
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn = c.signIn;
    signUp = c.signUp;
    const int entered = entries;
    signUpsBefore = signUps.load();
    std::optional<ProgramNetworkTo> offline;
    if (!c.signIn) offline.emplace(ProgramNetworkTo::Nowhere());
    features.Windows->OpenSignIn();
    LoginWindow* login = features.Looks.SignIn();
    ASSERT_NE(login, nullptr);
    login->Element(u"Email"_s)->setProperty("text", u"ann@example.com"_s);
    login->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
    Click(login->Element(u"Enter"_s));
    if (c.told.isEmpty()) {
      EXPECT_TRUE(EventsUntil([&] { return features.Looks.SignIn() == nullptr; })) << login->TroubleText().toStdString();
      EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s);
      // The account's details are asked for next; no request is left on the wire when the test ends.
      EXPECT_TRUE(EventsUntil([&] { return refreshed > 0; }));
    } else {
      EXPECT_TRUE(EventsUntil([&] { return login->TroubleText() == c.told; })) << login->TroubleText().toStdString();
      EXPECT_EQ(features.Looks.SignIn(), login) << "the window stays for another try";
      EXPECT_EQ(AccountStore().Read(u"email"_s), QString()) << "no account is kept";
    }
    EXPECT_EQ(entries, entered + (c.signIn ? 1 : 0)) << "one press, one sign-in, and only while online";
    EXPECT_EQ(signUps - signUpsBefore, c.signUps) << "one press, at most one sign-up";
    EXPECT_FALSE(AppLog::Snapshot().join(u'\n').contains(u"secret-1"_s)) << "no password in the log";
  }
}

}  // namespace program_sign_in_test
