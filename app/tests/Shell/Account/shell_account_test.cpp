// The shell's account wiring against the local HTTPS server: an e-mail entry signed by the install
// proof (or not signed when the key fails), overlapping entries, an answer dropped after the shell
// let go, the login window's consent question after a first sign-in, and the Google entries of
// the login window and of the first-run wizard, handed over when the wizard is rebuilt.
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/SystemFailureException.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/ShellSettingsWindow.h"
#include "Shell/Account/ShellAccount.h"
#include "Shell/FirstRun/FirstRun.h"
#include "Translation/local_sender.h"
#include "Onboarding/UsageConsentStep.h"
#include "Web/LoginWindow.h"
#include "Web/web_surfaces.h"
#include "await_task.h"
#include "local_https_server.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

// The server's answers to the details asked for once an account is in.
const Answer kSession{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})"};
// The empty name is enough here: the e-mail entry tests that serve this answer check only the
// stored address. A test that expects a name in the store serves kSession instead.
const Answer kEntrySession{.Body = R"({"user":{"email":"a@b.c","name":""}})"};
const Answer kMethods{.Body = R"({"google":false,"password":true})"};

// One server for all tests that ask for it, started on first use and kept until the process ends.
// Earlier tests may have left requests in its list, so a test notes the size of Requests() before
// it acts and compares with that size plus the number it expects.
LocalHttpsServer& ShellAccountServer() {
  static LocalHttpsServer server;
  return server;
}

// A settings window that records what the account wiring tells its account page.
class AccountPage : public ShellSettingsWindow {
 public:
  using Details = std::pair<std::optional<bool>, bool>;
  void Show(const QString& section) override { shown << section; }
  void ShowWindow() override {}
  void BringToForeground() override {}
  // There is no real window to close, so the signal alone stands for it. The profile editor test
  // relies on it: the editor has to go once the page says it closed.
  void Close() override { Q_EMIT Closed(); }
  QString CurrentSection() const override { return u"account"_s; }
  void ApplySmartKeyboardAvailability() override {}
  // The first value has three states: true or false once the server has said whether there is a
  // password, nullopt when it has not.
  void AccountDetailsChanged(std::optional<bool> hasPassword, bool googleLinked) override {
    details = Details{hasPassword, googleLinked};
  }
  void ResetAccountDetails() override {
    details.reset();
    ++resets;
  }

  // Stays empty until the account wiring brings the page to a section, so an empty list proves
  // that no outcome was reported.
  QStringList shown;
  std::optional<Details> details;
  int resets = 0;
};

// The stores are built as temporaries at each use, so what they hold outlives any object here and
// would leak from one test into the next. The constructor therefore starts each test signed out,
// with the usage question unanswered and the onboarding state reset.
class ShellAccountTest : public ::testing::Test {
 protected:
  ShellAccountTest() {
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    OnboardingStore().Reset();
  }
  // Runs after the test body's locals are gone, so QML warnings raised while windows are torn down
  // count too. It uses EXPECT because a fatal assertion cannot be used in a destructor.
  ~ShellAccountTest() override {
    AccountStore().Forget();
    OnboardingStore().Reset();
    EXPECT_EQ(warnings.Text(), QString());
  }

  // The hooks capture the fixture and read its fields when they are called, not when they are
  // wired. A test can therefore flip keyFails or releaseGoogle after the account exists, or
  // replace a hook before it builds one.
  ShellAccount::Wiring Wiring() {
    ShellAccount::Wiring wiring;
    wiring.Texts = [] { return Strings::For(u"en"_s); };
    wiring.Http = [] { return SenderTo(ShellAccountServer()); };
    // The purpose goes into the signature text so that the request body shows what was signed: the
    // purpose "signup" arrives at the server as "signed-signup".
    wiring.SignedProof = [this](const QString& purpose, const QString& nonce) {
      if (keyFails) throw SystemFailureException::NotAvailable(u"защищённое хранилище"_s);
      return InstallProof{u"PEM"_s, u"device"_s, u"signed-"_s + purpose, nonce};
    };
    // The coroutine takes its parameters by value because it suspends, and a reference could
    // dangle by the time it resumes. The fixture pointer is read through the closure, so the
    // closure has to live as long as the flow waits.
    wiring.Google = [this](std::shared_ptr<PelkoHttp>, QString purpose, QString,
                           CancellationToken token) -> QCoro::Task<GoogleAccountFlow::Result> {
      // Recorded before the first suspension. A QCoro task runs eagerly up to that point, so a
      // test can check the purpose right after the click, without turning the event loop.
      googlePurposes << purpose;
      while (!releaseGoogle && !token.IsCancellationRequested()) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
      // Counted before the throw below leaves the coroutine, since a test waits for this number. A
      // cancelled token wins even if releaseGoogle is set as well.
      if (token.IsCancellationRequested()) ++googleCancels;
      token.ThrowIfCancellationRequested();
      co_return GoogleAccountFlow::Result{{u"Ann"_s, googleEmail}, true, false};
    };
    wiring.AccountChanged = [this] { ++changes; };
    wiring.RefreshMenu = [this] { ++menuRefreshes; };
    return wiring;
  }
  // The shell's first run with the account wired into it, its wizard open.
  struct WizardWired {
    // Members are destroyed in reverse order: the account goes first, then the first run it was
    // wired to, then the features.
    ShellFeatures features;
    std::shared_ptr<FirstRun> firstRun;
    std::shared_ptr<ShellAccount> account;
  };
  // The order matters. The account's wiring takes the first run, so that one is made before it,
  // and the wizard is shown last, so that its account step opens with the account already wired.
  // The fixture's reset of OnboardingStore is what gives ShowIfNeeded a wizard to open.
  WizardWired WireWizard() {
    WizardWired wired;
    FirstRun::Hooks hooks{[] {}, [] {}};
    // The account steps are what is tested: the try-out after them starts no model download.
    hooks.EnsureModel = [] {};
    wired.firstRun = FirstRun::WireInto(wired.features, std::move(hooks));
    wired.account = ShellAccount::WireInto(wired.features, wired.firstRun, Wiring());
    wired.firstRun->ShowIfNeeded();
    return wired;
  }
  // A body that is not JSON makes parse throw, which fails the test.
  static nlohmann::json Body(const LocalHttpsServer::Request& request) {
    return nlohmann::json::parse(request.Body.toStdString());
  }

  QmlWarnings warnings;
  bool keyFails = false;
  // While false, the fake Google flow keeps polling every 5 ms, which gives a test time to look at
  // the waiting state, overlap it or cancel it.
  bool releaseGoogle = false;
  QString googleEmail = u"ann@example.com"_s;
  QStringList googlePurposes;
  int googleCancels = 0;
  // Counts entries into an account and sign-outs. Linking Google to the account already signed in
  // must leave it alone and shows up in menuRefreshes instead.
  int changes = 0;
  int menuRefreshes = 0;
};

TEST_F(ShellAccountTest, AnEmailEntryIsSignedRememberedAndAsksTheConsentOnce) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  for (const bool keyFailing : {false, true}) {
    // The second pass needs a clean start: with the consent answer of the first one still stored,
    // the window would close at once and never show the question.
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    keyFails = keyFailing;
    ShellAccount account(Wiring());
    account.OpenLogin();
    LoginWindow* login = account.Login();
    ASSERT_NE(login, nullptr);
    // Unknown e-mail: the sign-in is refused, and the sign-up carries the proof. Once in, the
    // account's details are asked for.
    ShellAccountServer().Serve({{.Status = 401}, {.Status = 200, .Body = "{}"}, kEntrySession, kMethods});
    const auto before = ShellAccountServer().Requests().size();
    Await(account.SignIn(u"a@b.c"_s, u"secret-1"_s, false));
    const auto requests = ShellAccountServer().Requests().mid(before);
    // Only the refused sign-in and the sign-up have been sent when SignIn finishes. The two
    // requests for the details follow later, which makes the four awaited at the end of the pass.
    ASSERT_EQ(requests.size(), 2);
    const nlohmann::json signUp = Body(requests[1]);
    // A failing key does not stop the sign-up: it goes out with a fixed marker where the signature
    // would be, and still with a nonce of 32 characters.
    EXPECT_EQ(signUp["proof"], keyFailing ? "не-подписано" : "signed-signup");
    EXPECT_EQ(signUp["nonce"].get<std::string>().size(), 32u);
    EXPECT_EQ(signUp["locale"], "en");
    EXPECT_EQ(AccountStore().Read(u"email"_s), u"a@b.c"_s);
    EXPECT_TRUE(ShellAccount::SignedIn());
    const QString log = AppLog::Snapshot().join(u'\n');
    // Nothing clears the log between the passes, so the pass with the working key has to come
    // first. After the failing one its line would still be there.
    EXPECT_EQ(log.contains(u"ключ установки: "_s), keyFailing);
    EXPECT_FALSE(log.contains(u"secret-1"_s)) << "no password in the log";

    // Told on the next turn of the loop: no consent answer yet, so the window asks for it.
    QCoreApplication::processEvents();
    // The question takes the place of the form in the same window, and the greater width is the
    // sign that it did.
    ASSERT_EQ(account.Login(), login);
    EXPECT_EQ(login->Window().width(), 540);
    QQuickItem* accept = login->Window().findChild<QQuickItem*>(u"Accept"_s);
    ASSERT_NE(accept, nullptr);
    Click(accept);
    EXPECT_EQ(UsageConsentStore().Load(), std::optional(true));
    ASSERT_TRUE(EventsUntil([&account] { return account.Login() == nullptr; }));
    // Sign-in, sign-up, session and providers make four. The session is asked for before the
    // providers, in the order in which the answers were laid out.
    ASSERT_TRUE(EventsUntil([before] { return ShellAccountServer().Requests().size() == before + 4; }));
    EXPECT_TRUE(ShellAccountServer().Requests().last().Path.endsWith("/providers"));
  }

  // Answered before: a sign-in closes the window at once.
  ShellAccount account(Wiring());
  account.OpenLogin();
  // The sign-in is accepted outright, so there is no sign-up: with the session and the providers
  // that makes three requests. The consent accepted in the last pass above is still stored.
  ShellAccountServer().Serve({{.Status = 200, .Body = "{}"}, kEntrySession, kMethods});
  const auto before = ShellAccountServer().Requests().size();
  Await(account.SignIn(u"a@b.c"_s, u"secret-1"_s, false));
  ASSERT_TRUE(EventsUntil([&account] { return account.Login() == nullptr; }));
  ASSERT_TRUE(EventsUntil([before] { return ShellAccountServer().Requests().size() == before + 3; }));
}

// The login window after a first sign-in, wider, with the usage question in place of the form.
TEST_F(ShellAccountTest, TheLoginWindowsConsentQuestionDrawsInEachLanguage) {
  InEachLanguage([](const Strings& strings, const QString& prefix) {
    UsageConsentStore().Save(std::nullopt);
    LoginWindow login(strings);
    // No ShellAccount takes part here, so the question is wired by hand. With no answer stored,
    // the news of a success then swaps the form for it.
    login.AskConsent = &UsageConsentStep::LoginForm;
    login.Told(u"success"_s);
    EXPECT_EQ(login.Window().width(), 540);
    ASSERT_NE(login.Window().findChild<QQuickItem*>(u"Decline"_s), nullptr);
    login.Window().show();
    WebSnapshot(login.Window(), u"login-"_s + prefix + u"consent"_s);
    EXPECT_TRUE(login.Window().findChild<QQuickItem*>(u"NewsletterToggle"_s)->isVisible()) << "offered once signed in";
  });
}

TEST_F(ShellAccountTest, AnEntryWhileAnotherRunsIsUnavailableAndALetGoShellDropsTheAnswer) {
  // A server of this test's own that never answers, until it goes away.
  auto silent = std::make_unique<LocalHttpsServer>();
  silent->Serve({{.Silent = true}});
  ShellAccount::Wiring wiring = Wiring();
  // The lambda looks through the unique_ptr at each call, so Http must not be asked for once the
  // server has been reset.
  wiring.Http = [&silent] { return SenderTo(*silent); };
  ShellAccount account(std::move(wiring));
  account.OpenLogin();
  LoginWindow* login = account.Login();
  // Deliberately not awaited: the task sends its request and stays suspended, which holds the
  // entry open for the overlapping ones below. An e-mail entry that is refused ends normally and
  // tells the login window, while a Google entry throws.
  QCoro::Task<void> first = account.SignIn(u"a@b.c"_s, u"secret-1"_s, false);
  Await(account.SignIn(u"a@b.c"_s, u"secret-1"_s, false));
  EXPECT_EQ(login->TroubleText(), Strings::For(u"en"_s).get_Item(u"login.error.unavailable"_s));
  EXPECT_THROW(Await(account.GoogleAccountAsync(u"signIn"_s, {}, false)), GoogleAccountFailure)
      << "no Google entry beside an e-mail entry";

  // The shell has to let go before the server does. Destroying the server ends the hanging
  // request, and its failure must reach an account already disposed; the other way round it would
  // be an ordinary failed sign-in.
  account.Dispose();
  silent.reset();
  ASSERT_TRUE(EventsUntil([&first] { return first.isReady(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(AccountStore().Read(u"email"_s), QString());
  EXPECT_EQ(changes, 0);
  EXPECT_THROW(Await(account.GoogleAccountAsync(u"signIn"_s, {}, false)), GoogleAccountFailure)
      << "none after the shell let go";
}

TEST_F(ShellAccountTest, GoogleEntriesRefuseOverlapsAndALinkToAnotherAddress) {
  ShellAccount account(Wiring());
  // Linking needs a signed-in account whose address the Google account shares.
  EXPECT_THROW(Await(account.GoogleAccountAsync(u"link"_s, {}, false)), GoogleAccountFailure);
  AccountStore().Remember(u"me@example.com"_s, u"Me"_s);
  releaseGoogle = true;
  try {
    Await(account.GoogleAccountAsync(u"link"_s, {}, false));
    ADD_FAILURE() << "linked another address";
  } catch (const GoogleAccountFailure& failure) {
    EXPECT_EQ(failure.MessageKey(), u"google.error.unavailable"_s);
  }
  EXPECT_EQ(AccountStore().Read(u"email"_s), u"me@example.com"_s);

  // A sign-in while another runs is refused; the first one remembers the Google account.
  releaseGoogle = false;
  // With releaseGoogle false the first sign-in hangs in its polling loop, so the second surely
  // overlaps it. Afterwards the change count is 1: neither the refused link nor the refused
  // sign-in adds to it.
  QCoro::Task<void> first = account.GoogleAccountAsync(u"signIn"_s, {}, false);
  EXPECT_THROW(Await(account.GoogleAccountAsync(u"signIn"_s, {}, false)), GoogleAccountFailure);
  releaseGoogle = true;
  Await(std::move(first));
  EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s);
  EXPECT_EQ(AccountStore().Read(u"name"_s), u"Ann"_s);
  EXPECT_EQ(changes, 1);
}

TEST_F(ShellAccountTest, TheWizardsGoogleEntrySurvivesALanguageRebuildAndMovesItOn) {
  WizardWired wired = WireWizard();
  const std::shared_ptr<FirstRun>& firstRun = wired.firstRun;
  OnboardingWindow* old = firstRun->Open();
  ASSERT_NE(old, nullptr);
  old->Element(u"Email"_s)->setProperty("text", u"typed@b.c"_s);
  Click(old->Element(u"GoogleSlot"_s)->findChild<QQuickItem*>(u"Main"_s));
  ASSERT_EQ(googlePurposes, QStringList{u"signIn"_s});
  ASSERT_TRUE(old->Busy());

  // The language is stored before the rebuild, because the new wizard is expected to come up with
  // the Russian texts.
  InterfaceLanguageStore().Save(u"ru"_s);
  firstRun->Relanguage();
  QCoreApplication::processEvents();
  OnboardingWindow* fresh = firstRun->Open();
  ASSERT_NE(fresh, nullptr);
  // From here the old window serves only as an address to compare with; everything is asked of the
  // new one. The sign-in was started by the old window, yet its end has to reach the new one.
  ASSERT_NE(fresh, old);
  EXPECT_EQ(fresh->AccountDraft().Email, u"typed@b.c"_s);
  EXPECT_TRUE(fresh->Busy());
  EXPECT_TRUE(fresh->Element(u"GoogleCancel"_s)->isVisible());
  EXPECT_EQ(fresh->Element(u"WaitingText"_s)->property("text").toString(),
            Strings::For(u"ru"_s).get_Item(u"google.waiting"_s));

  releaseGoogle = true;
  ASSERT_TRUE(EventsUntil([fresh] { return !fresh->Busy(); }));
  EXPECT_TRUE(fresh->EntryDone());
  EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s);
  fresh->Advance();
  EXPECT_NE(fresh->Current(), u"account"_s);
  fresh->Window().close();
  QCoreApplication::processEvents();
  // The fixture does not reset the interface language, so it is put back here to keep later tests
  // from running in Russian.
  InterfaceLanguageStore().Save({});
}

// A wizard closed while its Google sign-in waits lets it go: the next Google entry is not refused
// as one that overlaps a running sign-in.
TEST_F(ShellAccountTest, ClosingTheWizardCancelsItsGoogleEntrySoALaterOneRuns) {
  WizardWired wired = WireWizard();
  OnboardingWindow* wizard = wired.firstRun->Open();
  ASSERT_NE(wizard, nullptr);
  Click(wizard->Element(u"GoogleSlot"_s)->findChild<QQuickItem*>(u"Main"_s));
  ASSERT_TRUE(wizard->Busy());
  wizard->Window().close();
  // The fake flow notices the cancel only at its next poll, so the event loop has to turn before
  // the next entry is tried.
  ASSERT_TRUE(EventsUntil([this] { return googleCancels == 1; })) << "the wizard's sign-in still waits";
  QCoreApplication::processEvents();

  releaseGoogle = true;
  Await(wired.account->GoogleAccountAsync(u"signIn"_s, {}, false));
  // Two purposes prove that the second entry reached the Google flow and was not turned away as an
  // overlap before it.
  EXPECT_EQ(googlePurposes, (QStringList{u"signIn"_s, u"signIn"_s}));
  EXPECT_EQ(AccountStore().Read(u"email"_s), u"ann@example.com"_s);
}

// Before its own entry, the wizard lives through a Google sign-in given up and a failed entry of
// the login window: neither leaves a trace in it.
TEST_F(ShellAccountTest, TheWizardsEmailEntryShowsItWorksAndMovesOnOnceSignedIn) {
  WizardWired wired = WireWizard();
  OnboardingWindow* wizard = wired.firstRun->Open();
  ASSERT_NE(wizard, nullptr);
  Click(wizard->Element(u"GoogleSlot"_s)->findChild<QQuickItem*>(u"Main"_s));
  ASSERT_TRUE(wizard->Busy());
  Click(wizard->Element(u"GoogleCancel"_s));
  ASSERT_TRUE(EventsUntil([wizard] { return !wizard->Busy(); }));
  ShellAccountServer().Serve({{.Status = 500}});
  // Called on the account directly, so the wizard did not start this entry and must not show its
  // failure.
  Await(wired.account->SignIn(u"x@y.z"_s, u"wrong-1"_s, false));
  QCoreApplication::processEvents();
  EXPECT_FALSE(wizard->Element(u"EntryResult"_s)->isVisible()) << "the login window's failure is not the wizard's";

  wizard->Element(u"Email"_s)->setProperty("text", u"a@b.c"_s);
  wizard->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
  ShellAccountServer().Serve({{.Status = 200, .Body = "{}"}, kEntrySession, kMethods});
  const auto before = ShellAccountServer().Requests().size();
  Click(wizard->Element(u"SignIn"_s));
  EXPECT_TRUE(wizard->Busy());
  EXPECT_TRUE(wizard->Element(u"Waiting"_s)->isVisible());
  EXPECT_EQ(wizard->Element(u"WaitingText"_s)->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"login.working"_s));
  EXPECT_FALSE(wizard->Element(u"GoogleCancel"_s)->isVisible()) << "no cancel of a sign-in given up";
  EXPECT_FALSE(wizard->Element(u"NextButton"_s)->isEnabled());
  ASSERT_TRUE(EventsUntil([wizard] { return wizard->EntryDone(); }));
  EXPECT_FALSE(wizard->Busy());
  EXPECT_EQ(AccountStore().Read(u"email"_s), u"a@b.c"_s);
  ASSERT_TRUE(EventsUntil([before] { return ShellAccountServer().Requests().size() == before + 3; })) << "the details asked for";
  wizard->Advance();
  EXPECT_NE(wizard->Current(), u"account"_s);
  wizard->Window().close();
  QCoreApplication::processEvents();
}

TEST_F(ShellAccountTest, TheSettingsPageLearnsHowTheAccountSignsInAndLinksGoogle) {
  // Signed in before the page is wired, since the wiring itself asks for the details here. The
  // name is left empty so that the one from the session can be seen arriving.
  AccountStore().Remember(u"ann@example.com"_s, {});
  ShellAccount account(Wiring());
  AccountPage page;
  ShellAccountServer().Serve({kSession, kMethods});
  account.WireAccountSettings(page);
  ASSERT_TRUE(EventsUntil([&page] { return page.details.has_value(); }));
  EXPECT_EQ(*page.details, AccountPage::Details(true, false));
  EXPECT_EQ(AccountStore().Read(u"name"_s), u"Ann"_s) << "the session's name is remembered";

  releaseGoogle = true;
  Await(page.RunGoogleAccount({}));
  EXPECT_EQ(googlePurposes, QStringList{u"link"_s});
  // The link changes only the Google half: the password learned from the server earlier stays
  // known.
  EXPECT_EQ(*page.details, AccountPage::Details(true, true));
  EXPECT_EQ(menuRefreshes, 1);
  EXPECT_EQ(changes, 0) << "a link enters no new account: what follows the account is left alone";

  // The server not saying how the account signs in leaves the password unknown.
  ShellAccountServer().Serve({kSession, {.Body = R"({"google":true})"}});
  Await(account.RefreshAccountDetailsAsync());
  // An answer without the password field counts as no answer at all, so the Google value falls
  // back to false although the body says true.
  EXPECT_EQ(*page.details, AccountPage::Details(std::nullopt, false));
}

TEST_F(ShellAccountTest, TheProfileEditorSavesTheNameAndRefusesAnotherAccountsSave) {
  ShellAccount account(Wiring());
  AccountPage page;
  account.WireAccountSettings(page);
  Q_EMIT page.ProfileEditAsked(u"name"_s);
  EXPECT_EQ(account.ProfileEditor(), nullptr) << "nobody signed in";

  AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
  Q_EMIT page.ProfileEditAsked(u"name"_s);
  AccountProfileEditor* editor = account.ProfileEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Typed().Name, u"Ann"_s);
  // The service answers no user, and the session does not say who is signed in either.
  ShellAccountServer().Serve({{.Body = R"({"status":true})"}, {.Status = 401}});
  // The blanks must be trimmed before saving. As neither answer names a user, the name that ends
  // up in the store can only be the typed one.
  editor->Element(u"Name"_s)->setProperty("text", u"  Anna "_s);
  Await(editor->SaveAsync());
  EXPECT_EQ(AccountStore().Read(u"name"_s), u"Anna"_s) << "the typed name without its blanks";
  EXPECT_EQ(page.shown, QStringList{u"account"_s});
  ASSERT_TRUE(EventsUntil([&account] { return account.ProfileEditor() == nullptr; }));

  Q_EMIT page.ProfileEditAsked(u"name"_s);
  editor = account.ProfileEditor();
  ASSERT_NE(editor, nullptr);
  AccountStore().Remember(u"bo@example.com"_s, u"Bo"_s);  // signed in again elsewhere meanwhile
  ShellAccountServer().Serve({{.Body = R"({"status":true})"}});
  // Called directly to get at the outcome key. The server accepts the save, but the stored account
  // is no longer the one the editor was opened for, so the result is refused and Bo keeps his
  // name.
  EXPECT_EQ(Await(editor->SaveChanges({u"Anna"_s, {}, {}, {}}, {})), u"sessionExpired"_s);
  EXPECT_EQ(AccountStore().Read(u"name"_s), u"Bo"_s);
  page.Close();
  ASSERT_TRUE(EventsUntil([&account] { return account.ProfileEditor() == nullptr; })) << "closed with the settings";
}

TEST_F(ShellAccountTest, SigningOutDropsAWaitingEntryAndClosesTheEditor) {
  ShellAccount account(Wiring());
  AccountPage page;
  account.WireAccountSettings(page);
  AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
  Q_EMIT page.ProfileEditAsked(u"password"_s);
  ASSERT_NE(account.ProfileEditor(), nullptr);

  ShellAccountServer().Serve({{.Status = 200, .Body = "{}"}});
  // Started but not awaited, so that the sign-out below happens while the entry is still under
  // way. The server accepts the entry, and that success must not sign anyone in.
  QCoro::Task<void> entry = account.SignIn(u"bo@example.com"_s, u"secret-1"_s, false);
  AccountStore().Forget();  // the settings page forgets the account before it says so
  Q_EMIT page.SignedOut();
  EXPECT_EQ(page.resets, 1);
  EXPECT_EQ(changes, 1);
  Await(std::move(entry));
  QCoreApplication::processEvents();
  EXPECT_EQ(AccountStore().Read(u"email"_s), QString()) << "the answer came after the sign-out";
  // Still the one change that the sign-out made: the late answer adds none.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(page.shown, QStringList()) << "no outcome reported";
  ASSERT_TRUE(EventsUntil([&account] { return account.ProfileEditor() == nullptr; }));
}

}  // namespace
