// The settings window's account section: the signed-out and signed-in cards with the buttons the
// core's copy names, the shell's account facts, sign-out, and the newsletter box with its load and
// save answers; drawn offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/NewsletterPreferenceStore.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Holds a newsletter answer back until the test lets it go.
class AnswerGate : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  // Waited for with co_await in the newsletter stub. An emission with no call waiting is lost, so
  // the window has to ask before the test emits it. The class sits in a .cpp file, which is why
  // the file includes its own .moc at the end.
  void Opened();
};

// Stands in for the newsletter service. The tests set the answers and, where timing matters, a
// gate, then look at the box, the line under it and the stored choice.
class SettingsAccountTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<SettingsWindow> Open(const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    // No value means a load, a value means a save of that choice. The lambda must outlive a call
    // that is held back, since the resumed body reaches the fixture through its capture.
    places.Newsletter = [this](std::optional<bool> wanted) -> QCoro::Task<AccountClient::NewsletterResult> {
      asked << (wanted ? (*wanted ? u"set yes"_s : u"set no"_s) : u"get"_s);
      // The gate is picked when the call comes in. Setting the member to null later frees the
      // calls that follow, while a waiting call keeps its own gate.
      AnswerGate* gate = wanted ? saveGate : loadGate;
      // Without a gate the answer is ready before the call returns, so such tests need no event
      // loop. The request is noted above the wait, so it can be seen while the answer is held.
      if (gate != nullptr) co_await qCoro(gate, &AnswerGate::Opened);
      // The answer is read after the wait, so what counts is its value when the gate opens.
      co_return AccountClient::NewsletterResult(wanted ? saveAnswer : loadAnswer);
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), u"account"_s, std::move(places));
    const auto note = [this](const char* what) { return [this, what] { events << QString::fromLatin1(what); }; };
    QObject::connect(window.get(), &ShellSettingsWindow::SignInAsked, note("sign in"));
    QObject::connect(window.get(), &ShellSettingsWindow::SignedOut, note("signed out"));
    QObject::connect(window.get(), &ShellSettingsWindow::AccountChanged, note("account changed"));
    QObject::connect(window.get(), &ShellSettingsWindow::ReopenOnboardingAsked, note("onboarding"));
    QObject::connect(window.get(), &ShellSettingsWindow::SitePageAsked, [this](const QString& page) { events << u"page "_s + page; });
    QObject::connect(window.get(), &ShellSettingsWindow::ProfileEditAsked, [this](const QString& what) { events << u"edit "_s + what; });
    return window;
  }

  // An empty string means that the page has no such button; the tests use this to check that
  // something is not offered.
  static QString ActionOf(const SettingsWindow& window, const QString& text) {
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(u"text"_s) == text) return block.toMap().value(u"action"_s).toString();
    }
    return QString();
  }

  // Blocks without a text are left out, so an absent member does not show up as an empty entry.
  static QStringList Texts(const SettingsWindow& window) {
    QStringList texts;
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      const QString text = block.toMap().value(u"text"_s).toString();
      if (!text.isEmpty()) texts << text;
    }
    return texts;
  }

  // Takes the first check box of the page. Signed out there is none, and the map is empty.
  static QVariantMap Newsletter(const SettingsWindow& window) {
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(u"kind"_s) == u"check"_s) return block.toMap();
    }
    return {};
  }

  // The drawn newsletter box and the line under it.
  static QQuickItem* DrawnBox(SettingsWindow& window) { return DrawnNamed(&window.View(), u"Check"_s); }
  // Tells a missing line, "(none)", from one that is there but empty. The save test needs the
  // difference: while a save runs the line must exist with no text.
  static QString DrawnLine(SettingsWindow& window) {
    for (QQuickItem* line : AllDrawnNamed(&window.View(), u"Hint"_s)) {
      if (line->property("tag") == u"newsletter"_s) return line->property("text").toString();
    }
    return u"(none)"_s;
  }
  // What a click on the box does: it flips, then its action runs.
  static void Toggle(SettingsWindow& window, bool on) {
    // Setting the property does not run the action, so both steps are needed, and in this order: a
    // failed save has to find the box already flipped in order to turn it back.
    DrawnBox(window)->setProperty("checked", on);
    window.act(Newsletter(window).value(u"action"_s).toString(), on);
  }

  QString Say(const SettingsWindow& window, const char* key) const { return window.Texts().get_Item(QString::fromLatin1(key)); }

  // Writes the account file directly and tells the window nothing. Call it before Open(), or call
  // Show() afterwards to have the section drawn with the account.
  void SignIn() const { AccountStore(data.filePath(u"account.json"_s)).Remember(u"ada@example.org"_s, u"Ada"_s); }

  QmlWarnings warnings;
  QTemporaryDir data;
  QStringList events;
  QStringList asked;
  // While null, loads are answered at once. A gate must be set before Open(), as the load starts
  // when the section opens.
  AnswerGate* loadGate = nullptr;
  AnswerGate* saveGate = nullptr;
  AccountClient::NewsletterResult loadAnswer;
  AccountClient::NewsletterResult saveAnswer;
};

// Checks both what is offered without an account and what must be absent: sign-out, the newsletter
// box and any request to the service.
TEST_F(SettingsAccountTest, SignedOutShowsTheHeadlineAndTheWaysIn) {
  auto window = Open();
  const QStringList texts = Texts(*window);
  EXPECT_TRUE(texts.contains(Say(*window, "account.noAccount")));
  EXPECT_TRUE(texts.contains(Say(*window, "account.noAccountHint")));
  EXPECT_FALSE(texts.contains(Say(*window, "account.signOut")));
  EXPECT_TRUE(Newsletter(*window).isEmpty());
  EXPECT_TRUE(asked.isEmpty()) << "no newsletter without an account";
  QQuickItem* google = DrawnNamed(&window->View(), u"Host_google0"_s);
  ASSERT_NE(google, nullptr);
  // The place for the Google button must hold one item, so a second one added on a redraw would be
  // caught.
  ASSERT_EQ(google->childItems().size(), 1);
  QQuickItem* main = DrawnNamed(google, u"Main"_s);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->property("text").toString(), Say(*window, "google.connect"));

  // The order of the keys is the order of the expected events: register gives "page signUp", then
  // "sign in", then "onboarding".
  for (const char* key : {"account.register", "account.signIn", "account.reopenOnboarding"}) {
    const QString action = ActionOf(*window, Say(*window, key));
    ASSERT_FALSE(action.isEmpty()) << key;
    window->act(action, true);
  }
  EXPECT_EQ(events, (QStringList{u"page signUp"_s, u"sign in"_s, u"onboarding"_s}));
}

// Starts before the shell has told its facts, when the password change is offered, and then sends
// them to see the same page change.
TEST_F(SettingsAccountTest, SignedInFollowsTheShellsFactsAndSignsOut) {
  SignIn();
  auto window = Open();
  EXPECT_TRUE(Texts(*window).contains(u"Ada"_s));
  EXPECT_TRUE(Texts(*window).contains(u"ada@example.org"_s));
  EXPECT_FALSE(ActionOf(*window, Say(*window, "account.changePassword")).isEmpty()) << "a password not known of is offered";
  window->act(ActionOf(*window, Say(*window, "account.editName")), true);
  EXPECT_EQ(events, QStringList{u"edit name"_s});

  // After this one call the password button is gone, and the Google button reads as connected and
  // can't be pressed.
  window->AccountDetailsChanged(false, true);
  EXPECT_TRUE(ActionOf(*window, Say(*window, "account.changePassword")).isEmpty());
  QQuickItem* main = DrawnNamed(&window->View(), u"Main"_s);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->property("text").toString(), Say(*window, "google.connected"));
  EXPECT_FALSE(main->isEnabled());

  // Signing out twice: the second finds no stored account and still tells the shell.
  for (int round = 0; round < 2; ++round) {
    // Drops the "edit name" event from above and, in the second round, the events of the first.
    events.clear();
    window->act(ActionOf(*window, Say(*window, "account.signOut")), true);
    // The shell hears of the sign-out before the account change. The file is gone and the
    // signed-out card shown by the time act() returns.
    EXPECT_EQ(events, (QStringList{u"signed out"_s, u"account changed"_s}));
    EXPECT_FALSE(QFile::exists(data.filePath(u"account.json"_s)));
    EXPECT_TRUE(Texts(*window).contains(Say(*window, "account.noAccount")));
    // Stores the account again and redraws the section, so that the next round finds a sign-out
    // button to press.
    SignIn();
    window->Show(u"account"_s);
  }
}

// Four saves on one window, all asking for "off": an error, a held one that ends without a choice,
// and one that succeeds. The box must give up its old state just for the last.
TEST_F(SettingsAccountTest, TheNewsletterBoxKeepsTheServicesAnswerAndReturnsWhenASaveFails) {
  SignIn();
  NewsletterPreferenceStore stored(data.filePath(u"newsletter-opt-in.txt"_s));
  // Set before Open(), because the section loads the choice as it opens and gets this answer at
  // once.
  loadAnswer.News = true;
  auto window = Open();
  EXPECT_EQ(asked.front(), u"get"_s);
  EXPECT_TRUE(DrawnBox(*window)->property("checked").toBool());
  EXPECT_EQ(stored.get_OptIn(), std::optional<bool>(true));

  // An error: the box goes back and the line under it says why.
  saveAnswer = {u"sessionExpired"_s, std::nullopt};
  Toggle(*window, false);
  EXPECT_TRUE(DrawnBox(*window)->property("checked").toBool());
  EXPECT_EQ(DrawnLine(*window), window->Texts().get_Item(CoreBridge::AccountEditMessage(u"sessionExpired"_s)));
  // The old line goes while the next save runs.
  AnswerGate gate;
  // With the gate shut the save stays unanswered, so the state between the click and the answer
  // can be looked at.
  saveGate = &gate;
  saveAnswer = {QString(), std::nullopt};
  Toggle(*window, false);
  EXPECT_EQ(DrawnLine(*window), QString());
  // Cleared so that the last save below is answered at once. The waiting save is not affected, as
  // it took its gate when it was called.
  saveGate = nullptr;
  Q_EMIT gate.Opened();
  // Lets the resumed save run to its end before the line is read.
  QCoreApplication::processEvents();
  // No error but no choice either counts as the service being away.
  EXPECT_EQ(DrawnLine(*window), window->Texts().get_Item(CoreBridge::AccountEditMessage(u"unavailable"_s)));
  // No error and a choice of false: now the box follows the answer, and the stored choice becomes
  // false with it.
  saveAnswer = {QString(), false};
  Toggle(*window, false);
  EXPECT_FALSE(DrawnBox(*window)->property("checked").toBool());
  EXPECT_EQ(stored.get_OptIn(), std::optional<bool>(false));
  EXPECT_TRUE(asked.contains(u"set no"_s));
}

TEST_F(SettingsAccountTest, TheNewsletterBoxOfANewVisitShowsTheStoredChoice) {
  SignIn();
  NewsletterPreferenceStore stored(data.filePath(u"newsletter-opt-in.txt"_s));
  stored.set_OptIn(false);
  // The load fails on each visit, so what the box shows can come from the stored file alone.
  loadAnswer = {u"unavailable"_s, std::nullopt};
  auto window = Open();
  EXPECT_FALSE(DrawnBox(*window)->property("checked").toBool());
  // Another part of the program changed the choice.
  stored.set_OptIn(true);
  // The open page does not hear of the change. Leaving the section and returning makes it read the
  // file again.
  window->Show(u"general"_s);
  window->Show(u"account"_s);
  EXPECT_TRUE(DrawnBox(*window)->property("checked").toBool());
}

// A late load must not undo what the user has chosen in the meantime.
TEST_F(SettingsAccountTest, AClickBeforeTheLoadAnswersDecides) {
  SignIn();
  AnswerGate gate;
  loadGate = &gate;
  // The two answers differ on purpose: a box that ends unchecked would show that the late load had
  // won over the save.
  loadAnswer.News = false;
  saveAnswer.News = true;
  auto window = Open();
  Toggle(*window, true);
  // The save has finished by now, as it had no gate. Only the load is still waiting.
  loadGate = nullptr;
  Q_EMIT gate.Opened();
  // The load resumes from the event loop and ends without touching the box.
  QCoreApplication::processEvents();
  EXPECT_TRUE(DrawnBox(*window)->property("checked").toBool());
  EXPECT_EQ(NewsletterPreferenceStore(data.filePath(u"newsletter-opt-in.txt"_s)).get_OptIn(), std::optional<bool>(true));
}

// Takes two pictures for each language, signed out first and then signed in on the same window.
TEST_F(SettingsAccountTest, TheAccountSectionDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // The rounds share one data folder, so the account stored by the round before has to go, or
    // the next window would open signed in.
    QFile::remove(data.filePath(u"account.json"_s));
    auto window = Open(language);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/account-signedOut-"_s + language + u".png"_s));
    SignIn();
    window->Show(u"account"_s);
    EXPECT_NE(DrawnNamed(&window->View(), u"Check"_s), nullptr);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/account-signedIn-"_s + language + u".png"_s));
  }
}

}  // namespace

#include "settings_account_test.moc"
