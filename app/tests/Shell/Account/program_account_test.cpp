// The account as the program's start wires it, over the program's own senders to the maker's
// account service: the name and password edits, the newsletter box and the Google link of the
// settings window's account card, the sign-out, and the Google sign-in through the browser. What
// the service refuses, a cut answer or no network is told where the user asked, nothing typed is
// lost, and no password or token reaches the log.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/NewsletterPreferenceStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/program_on_desk.h"
#include "Web/LoginWindow.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"

namespace program_account_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

// One server is started on the first call and shared by the tests of this process. It outlives
// each fixture, so a route set by a test has to be taken off again before the fixture it refers to
// is gone.
LocalHttpsServer& AccountService() {
  static LocalHttpsServer server;
  return server;
}

// The service's answers by the end of the request's path; the server asks from its own thread.
class Answers {
 public:
  // Replaces the answer for that path ending, so a test can change what the service says between
  // two cases while the program keeps running. The lock is needed because the server may be
  // reading the map from its own thread at that moment.
  void Set(const QByteArray& path, std::optional<Answer> answer) {
    const std::lock_guard guard(lock_);
    answers_[path] = std::move(answer);
  }
  // Notes the request first and then looks for an answer, so a path that nothing was set for is
  // counted too and gets a 404. The map is sorted, so if two stored endings both fit a path, the
  // one that sorts first wins; keep the endings distinct.
  std::optional<Answer> For(const LocalHttpsServer::Request& request) {
    const std::lock_guard guard(lock_);
    asked_.push_back(request.Path);
    for (const auto& [path, answer] : answers_) {
      if (request.Path.endsWith(path)) return answer;
    }
    return Answer{.Status = 404};
  }
  // Counts requests by the same path ending that For matches. The count starts at zero with each
  // test's fixture and is never reset, so table tests take it before a case and compare
  // afterwards. It rises when the service is asked, before the program has the answer: a test that
  // waits on it must still let the program's events run.
  int Asked(const QByteArray& path) {
    const std::lock_guard guard(lock_);
    return static_cast<int>(std::count_if(asked_.begin(), asked_.end(), [&](const QByteArray& p) { return p.endsWith(path); }));
  }

 private:
  std::mutex lock_;
  std::map<QByteArray, std::optional<Answer>> answers_;
  std::vector<QByteArray> asked_;
};

// Each test begins with Ann already remembered and a service that knows her. The test itself calls
// Start, so it can first change the answers, the stored account or the route that the program will
// meet.
class ProgramAccountTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
    UsageConsentStore().Save(true);
    // The session names the same address and name as the remembered account, so by default the
    // answer to who is signed in confirms what is stored and changes nothing.
    answers.Set("/get-session", Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})"});
    answers.Set("/providers", Answer{.Body = R"({"google":false,"password":true})"});
    answers.Set("/email-preferences", Answer{.Body = R"({"news":false})"});
    AccountService().Route([this](const LocalHttpsServer::Request& request) { return answers.For(request); });
  }
  void TearDown() override {
    Stop();
    // The handler holds a pointer to this fixture, and the server lives on after it. Left in
    // place, it would let a later request read a destroyed object.
    AccountService().Route({});
    // The cookie store, like the account and the consent, is shared beyond the fixture. Without
    // these resets a session or a name from one test would be found by the next.
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    ProgramOnDesk::TearDown();
  }

  // Gives null when no settings window is there or it is of another type, so callers assert on the
  // result before using it.
  SettingsWindow* OpenAccountSection() {
    shell->OpenSettingsSection(u"account"_s);
    return dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  }
  // Reads the texts from the card's blocks, not from the drawn items. A block without a text adds
  // an empty string, so the list has one entry per block.
  static QStringList CardTexts(const SettingsWindow& settings) {
    QStringList texts;
    for (const QVariant& block : AllSettingsBlocks(settings.Blocks())) texts << block.toMap().value(u"text"_s).toString();
    return texts;
  }
  // The profile editor on screen, found by its confirmation box.
  static QQuickWindow* Editor() {
    // An editor that has been closed may still exist for a while as a hidden window, so visibility
    // is part of the test. Null therefore means that no editor is on screen, which is how the
    // tests wait for it to close.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && quick->isVisible() && DrawnNamed(quick->contentItem(), u"Confirmation"_s) != nullptr) return quick;
    }
    return nullptr;
  }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }
  static NewsletterPreferenceStore Newsletter() {
    return NewsletterPreferenceStore(AppFolders::InRoot(u"newsletter-opt-in.txt"_s));
  }

  Answers answers;
  std::mutex held;  // a request that waits for it is held until the test lets it go
  // Set on the server's thread and polled by the test's, hence atomic.
  std::atomic<bool> sessionAsked = false;
};

// The cases run one after another in one started program with one settings window, so each must
// leave things ready for the next: the editor closed, Ann signed in, and the stored name unchanged
// until the last case.
TEST_F(ProgramAccountTest, AProfileEditIsSavedOverTheProgramsSendersAndAFailedOneIsToldAndKeepsWhatWasTyped) {
  const ProgramNetworkTo network(AccountService());
  const Strings& strings = AppShell::InterfaceStrings();
  struct Case {
    const char* name;
    const char* field;  // the account card's button
    QByteArray path;
    std::optional<Answer> answer;  // none: the machine is offline
    const char* told;              // none: saved, the editor closed
  };
  const QByteArray changed = R"({"token":"tok-77","user":{"email":"ann@example.com","name":"Ann"}})";
  // The order matters. Failed edits come first and check that the stored name is still Ann; the
  // password change follows and expects the same; the successful name edit is last because it
  // turns the name into Ann Lee.
  const std::vector<Case> cases = {
      {"a name edit the service is down for", "account.editName", "/update-user", Answer{.Status = 503},
       "account.edit.error.unavailable"},
      {"a name edit offline", "account.editName", "/update-user", std::nullopt, "account.edit.error.unavailable"},
      {"a name edit whose answer is cut", "account.editName", "/update-user",
       Answer{.Body = R"({"status":true})", .CutAfter = 4}, "account.edit.error.unavailable"},
      {"a name edit of an expired session", "account.editName", "/update-user", Answer{.Status = 401},
       "account.edit.error.sessionExpired"},
      {"a wrong current password", "account.changePassword", "/change-password",
       Answer{.Status = 400, .Body = R"({"code":"INVALID_PASSWORD"})"}, "account.edit.error.invalidCurrentPassword"},
      {"a password change the service is down for", "account.changePassword", "/change-password",
       Answer{.Status = 502}, "account.edit.error.unavailable"},
      {"a password change whose answer is cut", "account.changePassword", "/change-password",
       Answer{.Body = changed, .CutAfter = 10}, "account.edit.error.unavailable"},
      {"a password change whose answer is cut in its status line", "account.changePassword", "/change-password",
       Answer{.Raw = "HTTP/1.1 20"}, "account.edit.error.unavailable"},
      {"a password change", "account.changePassword", "/change-password", Answer{.Body = changed}, nullptr},
      {"a name edit", "account.editName", "/update-user", Answer{.Body = R"({"status":true})"}, nullptr},
  };
  Start();
  SettingsWindow* settings = OpenAccountSection();
  ASSERT_NE(settings, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool nameEdit = c.path == "/update-user";
    answers.Set(c.path, c.answer);
    // After a saved name edit the session has to tell the new name as well. With the old answer
    // still set, a program that asked again would be told Ann and could undo what the case checks.
    if (!c.told && nameEdit) {
      answers.Set("/get-session", Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann Lee"}})"});
    }
    // Lives inside the loop body, so the machine is offline for this one case and the next begins
    // without it.
    std::optional<ProgramNetworkTo> offline;
    if (!c.answer) offline.emplace(ProgramNetworkTo::Nowhere());
    const int sent = answers.Asked(c.path);
    ASSERT_TRUE(ClickSettingsButton(*settings, c.field));
    ASSERT_TRUE(EventsUntil([] { return Editor() != nullptr; }));
    QQuickWindow* editor = Editor();
    // Finds an item of this editor by name at each call. It must not be used once the editor has
    // closed, since it keeps the plain window pointer.
    const auto box = [editor](const QString& name) { return DrawnNamed(editor->contentItem(), name); };
    if (nameEdit) {
      box(u"Name"_s)->setProperty("text", u"Ann Lee"_s);
    } else {
      box(u"Current"_s)->setProperty("text", u"old-secret-1"_s);
      box(u"Password"_s)->setProperty("text", u"new-secret-22"_s);
      // The repeated password matches the new one, so the edit gets as far as the service and the
      // case tests the service's answer.
      box(u"Confirmation"_s)->setProperty("text", u"new-secret-22"_s);
    }
    Click(box(u"Save"_s));
    if (c.told) {
      const QString told = strings.get_Item(QString::fromLatin1(c.told));
      QQuickItem* failure = box(u"Failure"_s);
      EXPECT_TRUE(EventsUntil([&] { return failure->property("text").toString() == told; }))
          << failure->property("text").toString().toStdString();
      // Comparing the pointer shows that it is the same editor that stayed, not a new one opened
      // in its place with the fields filled in again.
      EXPECT_EQ(Editor(), editor) << "the editor stays for another try";
      EXPECT_EQ(box(nameEdit ? u"Name"_s : u"Password"_s)->property("text").toString(),
                nameEdit ? u"Ann Lee"_s : u"new-secret-22"_s)
          << "what was typed is kept";
      EXPECT_EQ(AccountStore().Read(u"name"_s), u"Ann"_s) << "nothing saved";
      // Closes the failed editor, so that the wait for an editor in the next case finds the new
      // one and not this one.
      Click(box(u"Cancel"_s));
      EXPECT_TRUE(EventsUntil([] { return Editor() == nullptr; }));
    } else {
      EXPECT_TRUE(EventsUntil([] { return Editor() == nullptr; })) << "saved: the editor closes";
      EXPECT_EQ(AccountStore().Read(u"name"_s), nameEdit ? u"Ann Lee"_s : u"Ann"_s);
      if (nameEdit) {
        EXPECT_TRUE(CardTexts(*settings).contains(u"Ann Lee"_s)) << "the card shows the new name";
      }
    }
    EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s) << "still signed in";
    // One click sends one request, with no silent second try after a 503 or a cut answer. With 2
    // requests counted before the case, 3 are expected after it, or still 2 when offline.
    EXPECT_EQ(answers.Asked(c.path), sent + (c.answer ? 1 : 0));
    const QString log = Log();
    // The first two are typed by the user, while tok-77 comes in the service's answer to a
    // password change, so both directions are covered. The check also runs after failed cases,
    // where an error message could carry the request or the answer along.
    for (const QString& secret : {u"old-secret-1"_s, u"new-secret-22"_s, u"tok-77"_s}) {
      EXPECT_FALSE(log.contains(secret)) << "no password or token in the log";
    }
  }
}

TEST_F(ProgramAccountTest, SigningOutForgetsTheAccountAndItsSessionAndALateAnswerDoesNotSignBackIn) {
  // Declared before the lock below, so it is destroyed after it. If an assertion ends the test
  // early, the held request is let go first.
  const ProgramNetworkTo network(AccountService());
  // The session's answer is held until the user has signed out.
  std::unique_lock hold(held);
  // The late answer carries both ways back in: the user's name and address, and a session cookie.
  // The checks at the end look at both.
  answers.Set("/get-session", Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})",
                                     .Headers = {{"Set-Cookie", "session=s-1; Path=/; Secure; HttpOnly"}}});
  // Takes the place of the route from SetUp. The wait comes before For, so the request is not yet
  // in the count while it is held, which is why sessionAsked tells of its arrival. For's own lock
  // is not taken during the wait either, so other requests and counts are not blocked.
  AccountService().Route([this](const LocalHttpsServer::Request& request) {
    if (request.Path.endsWith("/get-session")) {
      sessionAsked = true;
      const std::lock_guard wait(held);
    }
    return answers.For(request);
  });
  Start();
  SettingsWindow* settings = OpenAccountSection();
  ASSERT_NE(settings, nullptr);
  // Signing out before the request has reached the service would not test a late answer, so the
  // click waits for it.
  ASSERT_TRUE(EventsUntil([&] { return sessionAsked.load(); }));
  ASSERT_TRUE(ClickSettingsButton(*settings, "account.signOut"));
  hold.unlock();
  ASSERT_TRUE(EventsUntil([&] { return answers.Asked("/providers") == 1; })) << "the refresh ran on";
  // The count rose on the server's thread. This gives the program a turn to handle what is already
  // queued, so the checks below do not pass just because nothing was heard yet.
  QCoreApplication::processEvents();

  EXPECT_EQ(AccountStore().Read(u"email"_s), QString()) << "the late answer signs nobody back in";
  EXPECT_TRUE(CardTexts(*settings).contains(settings->Texts().get_Item(u"account.noAccount"_s)));
  EXPECT_TRUE(SessionCookieStore::get_Shared().get_Cookies()->Cookies().isEmpty()) << "the session is gone";
  EXPECT_TRUE(ClickSettingsButton(*settings, "account.signIn"));
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.SignIn() != nullptr; })) << "signing in again opens the window";
}

TEST_F(ProgramAccountTest, AGoogleSignInThroughTheBrowserEntersTheAccountAndAFailedOrCancelledOneIsTold) {
  // SetUp remembered Ann; this test has to start signed out, so that an empty address after a
  // failed case means no account was kept.
  AccountStore().Forget();
  const ProgramNetworkTo network(AccountService());
  const Strings& strings = AppShell::InterfaceStrings();
  const QByteArray attempt = QByteArray(64, 'a');
  // The page's host is taken from the program's own endpoint for starting a Google sign-in, and
  // the attempt in its query equals attemptId. The cookie lets the later checks see whether a
  // given-up attempt leaves a session behind.
  const Answer started{.Body = R"({"attemptId":")" + attempt + R"(","expiresIn":300,"browserURL":"https://)" +
                               CoreBridge::NetworkEndpoint(u"googleStart"_s).Host.toUtf8() +
                               R"(/api/account/pelkovox/google-app/browser?attempt=)" + attempt + R"("})",
                       .Headers = {{"Set-Cookie", "session=g-1; Path=/; Secure; HttpOnly"}}};
  const Answer complete{.Body = R"({"status":"complete","mode":"signIn","createdAccount":false,)"
                                R"("user":{"email":"bob@example.com","name":"Bob"},"providers":{"google":true,"password":false}})"};
  struct Case {
    const char* name;
    Answer start;
    std::optional<Answer> exchange;  // none: the user gives up while the browser is open
    const char* told;                // none: signed in
  };
  // The successful sign-in must stay last: it closes the window, and login and google point into
  // that window for the whole loop.
  const std::vector<Case> cases = {
      {"a service that is down", Answer{.Status = 503}, Answer{}, "google.error.unavailable"},
      {"an attempt the browser is never shown for", Answer{.Body = R"({"attemptId":"x"})"}, Answer{},
       "google.error.unavailable"},
      {"a cut answer of the exchange", started, Answer{.Body = complete.Body, .CutAfter = 8}, "google.error.unavailable"},
      {"cancelled while the browser is open", started, std::nullopt, nullptr},
      {"signed in", started, complete, nullptr},
  };
  Start();
  features.Windows->OpenSignIn();
  LoginWindow* login = features.Looks.SignIn();
  ASSERT_NE(login, nullptr);
  GoogleAccountButton& google = login->Google();
  // A sign-in closes the window, and its button goes with it.
  const QPointer<LoginWindow> window(login);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.Set("/google-app/start", c.start);
    // For the cancelled case the exchange keeps answering pending, so the attempt stays open until
    // the user ends it.
    answers.Set("/google-app/exchange", c.exchange.value_or(Answer{.Body = R"({"status":"pending"})"}));
    answers.Set("/google-app/cancel", Answer{.Body = "{}"});
    const int cancels = answers.Asked("/google-app/cancel");
    const int exchanges = answers.Asked("/google-app/exchange");
    const std::size_t opened = driver.OpenedUris().size();
    google.Begin();
    if (!c.exchange) {
      // Waits for a new exchange request, which shows that the attempt has started and is being
      // asked about; only then is Cancel a cancel with the browser open.
      ASSERT_TRUE(EventsUntil([&] { return answers.Asked("/google-app/exchange") > exchanges; }));
      Click(google.Element(u"Cancel"_s));
      EXPECT_TRUE(EventsUntil([&] { return answers.Asked("/google-app/cancel") == cancels + 1; }))
          << "the service hears the attempt is given up";
    }
    // The order of the two conditions matters: once the window is gone, google refers to a
    // destroyed button, and the first condition keeps it from being touched.
    EXPECT_TRUE(EventsUntil([&] { return window.isNull() || !google.Working(); }));
    if (c.told || !c.exchange) {
      ASSERT_FALSE(window.isNull()) << "the window stays";
      EXPECT_EQ(features.Looks.SignIn(), login);
      EXPECT_EQ(AccountStore().Read(u"email"_s), QString()) << "no account is kept";
      // The start answer had set session=g-1 in the cut and cancelled cases, so an empty store
      // here means the cookie was dropped with the attempt.
      EXPECT_TRUE(SessionCookieStore::get_Shared().get_Cookies()->Cookies().isEmpty());
      const QString status = google.Item().property("status").toString();
      if (c.told) {
        EXPECT_EQ(status, strings.get_Item(QString::fromLatin1(c.told)));
      } else {
        EXPECT_FALSE(google.Item().property("statusShown").toBool()) << "a cancel is no failure";
      }
    } else {
      EXPECT_TRUE(EventsUntil([&] { return features.Looks.SignIn() == nullptr; })) << "signed in: the window closes";
      EXPECT_EQ(AccountStore().Read(u"email"_s), u"bob@example.com"_s);
      EXPECT_EQ(AccountStore().Read(u"name"_s), u"Bob"_s);
    }
    // Follows from the start answer alone. The 503 and the answer with just an attemptId have no
    // page, so the number of opened pages stays; the cut, cancelled and successful cases each add
    // one, whatever the exchange says later.
    const bool shown = c.start.Body.contains("browserURL");
    EXPECT_EQ(driver.OpenedUris().size(), opened + (shown ? 1 : 0)) << "the browser opens only for a trusted page";
    EXPECT_FALSE(Log().contains(QString::fromLatin1(attempt))) << "no attempt in the log";
  }
}


TEST_F(ProgramAccountTest, LinkingGoogleFromTheSettingsConnectsOnlyTheSignedInAddress) {
  const ProgramNetworkTo network(AccountService());
  const Strings& strings = AppShell::InterfaceStrings();
  const QByteArray attempt = QByteArray(64, 'b');
  answers.Set("/google-app/start",
              Answer{.Body = R"({"attemptId":")" + attempt + R"(","expiresIn":300,"browserURL":"https://)" +
                             CoreBridge::NetworkEndpoint(u"googleStart"_s).Host.toUtf8() +
                             R"(/api/account/pelkovox/google-app/browser?attempt=)" + attempt + R"("})"});
  answers.Set("/google-app/cancel", Answer{.Body = "{}"});
  // Builds a completed link for the given address. The rest of the answer is the same, so the
  // address alone decides between the second case, which is refused, and the third.
  const auto linked = [](const char* email) {
    return Answer{.Body = QByteArray(R"({"status":"complete","mode":"link","createdAccount":false,"user":{"email":")") +
                          email + R"(","name":"Ann"},"providers":{"google":true,"password":true}})"};
  };
  struct Case {
    const char* name;
    Answer exchange;
    const char* told;  // none: linked
  };
  // The successful link comes last, since it turns the button to its connected state and the other
  // cases need one that still offers to connect.
  const std::vector<Case> cases = {
      {"a Google account that belongs to another account", Answer{.Body = R"({"status":"failed","code":"account_not_linked"})"},
       "google.error.link"},
      {"a Google account of another address", linked("bob@example.com"), "google.error.unavailable"},
      {"the signed-in address", linked("ann@example.com"), nullptr},
  };
  Start();
  SettingsWindow* settings = OpenAccountSection();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return answers.Asked("/providers") == 1; }));
  // The service has been asked for the sign-in methods, but the answer may still be on its way to
  // the card. The program gets a turn before the button is looked up.
  QCoreApplication::processEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.Set("/google-app/exchange", c.exchange);
    // Looked up anew for each case and held weakly, because the card may replace its items and a
    // plain pointer would then dangle.
    const QPointer<QQuickItem> button = DrawnNamed(&settings->View(), u"GoogleAccountButton"_s);
    ASSERT_NE(button, nullptr);
    const QString label = strings.get_Item(u"google.connect"_s);
    // Also shows that the refused case before did not mark Google as connected.
    ASSERT_EQ(DrawnNamed(button, u"MainLabel"_s)->property("text").toString(), label);
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "mainClicked"));
    // A button that was destroyed counts as finished too; the failed cases then insist below that
    // it is still there to show the reason.
    EXPECT_TRUE(EventsUntil([&] { return !button || !button->property("working").toBool(); }));
    EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s) << "the account stays";
    if (c.told) {
      ASSERT_NE(button, nullptr) << "the button that was clicked tells why";
      EXPECT_EQ(button->property("status").toString(), strings.get_Item(QString::fromLatin1(c.told)));
      EXPECT_TRUE(button->property("statusShown").toBool());
    } else {
      QQuickItem* shown = nullptr;
      // Searches again on each try, since the connected state may be drawn by a new button. The
      // null test comes first so that a moment without a button is just another round of waiting.
      EXPECT_TRUE(EventsUntil([&] {
        shown = DrawnNamed(&settings->View(), u"GoogleAccountButton"_s);
        return shown != nullptr && DrawnNamed(shown, u"MainLabel"_s)->property("text").toString() ==
                                       strings.get_Item(u"google.connected"_s);
      })) << "the card shows Google connected";
      EXPECT_FALSE(shown->property("mainEnabled").toBool());
    }
  }
}


// The user changes the newsletter box while the shell's question of who is signed in is still being
// answered: that answer changes nothing the card shows, so the card stays, and the save's outcome
// is told on the box the user changed.
TEST_F(ProgramAccountTest, ANewsletterChoiceMadeWhileTheAccountIsAskedIsSavedOrToldAndPutBack) {
  const ProgramNetworkTo network(AccountService());
  const Strings& strings = AppShell::InterfaceStrings();
  // Starts with no stored choice, so that the true found below can have come from the service.
  Newsletter().set_OptIn(std::nullopt);
  answers.Set("/email-preferences", Answer{.Body = R"({"news":true})"});
  Start();
  SettingsWindow* settings = OpenAccountSection();
  ASSERT_NE(settings, nullptr);
  // Several settings can draw items of the same name, so the tag picks the newsletter's own. The
  // search is repeated at each call and no item is kept across events; the result is null when
  // nothing fits.
  const auto drawn = [settings](const char* name) {
    for (QQuickItem* item : AllDrawnNamed(&settings->View(), QString::fromLatin1(name))) {
      if (item->property("tag").toString() == u"newsletter"_s) return item;
    }
    return static_cast<QQuickItem*>(nullptr);
  };
  // The account's sign-in methods are answered, not yet heard by the program.
  ASSERT_TRUE(EventsUntil([&] { return answers.Asked("/providers") == 1; }));
  ASSERT_NE(drawn("Check"), nullptr);
  EXPECT_TRUE(EventsUntil([&] { return drawn("Check")->property("checked").toBool(); })) << "the service's choice is shown";
  EXPECT_EQ(Newsletter().get_OptIn(), true) << "and kept";
  QString action;
  // The action's name is read from the block that the card itself was built from. Both tag and
  // kind are compared, so another block with the newsletter tag is not taken for the check box.
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"tag"_s) == u"newsletter"_s && block.toMap().value(u"kind"_s) == u"check"_s) {
      action = block.toMap().value(u"action"_s).toString();
    }
  }
  ASSERT_FALSE(action.isEmpty());
  struct Case {
    const char* name;
    std::optional<Answer> answer;  // none: offline
    bool kept;                     // what the box and the stored choice end on
    QString told;
  };
  const QString refused = strings.get_Item(u"account.edit.error.unavailable"_s);
  // The three refused saves come first and must each end on the true they started from. The
  // accepted one is last because it changes the stored choice to false.
  const std::vector<Case> cases = {
      {"the service is down", Answer{.Status = 503}, true, refused},
      {"offline", std::nullopt, true, refused},
      {"an answer without the choice", Answer{.Body = "{}"}, true, refused},
      {"saved", Answer{.Body = R"({"news":false})"}, false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path serves reading and saving the choice, so this answer takes the place of the
    // one that gave true at the start.
    answers.Set("/email-preferences", c.answer);
    std::optional<ProgramNetworkTo> offline;
    if (!c.answer) offline.emplace(ProgramNetworkTo::Nowhere());
    // Reading the choice at the start was counted under this path too, so only the difference
    // tells how many saves were sent.
    const int saves = answers.Asked("/email-preferences");
    // Both halves of a user's change are played: the drawn box moves to off, and the window is
    // told of the new value. In a refused case the box therefore has to be put back to true before
    // the wait below can end.
    drawn("Check")->setProperty("checked", false);
    settings->act(action, false);
    // Box, hint and stored choice must agree at the same moment. After a refused save the hint may
    // still show the same text from the case before, so it is the box returning to true that marks
    // the new outcome; in the saved case it is the hint becoming empty and the stored choice
    // turning false.
    EXPECT_TRUE(EventsUntil([&] {
      return drawn("Check")->property("checked").toBool() == c.kept && drawn("Hint")->property("text").toString() == c.told &&
             Newsletter().get_OptIn() == c.kept;
    })) << drawn("Hint")->property("text").toString().toStdString();
    EXPECT_EQ(answers.Asked("/email-preferences"), saves + (c.answer ? 1 : 0)) << "one save each";
  }
  // TearDown does not reset this store, so the choice is cleared here for the tests that follow.
  Newsletter().set_OptIn(std::nullopt);
}

}  // namespace program_account_test
