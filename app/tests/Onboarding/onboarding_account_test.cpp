// The wizard's account step: the form's Enter key, the cards of an entry's outcome, the automatic
// advance after a success, a Google sign-in's waiting row and its cancel, and each state drawn
// offscreen in each interface language ("onboarding-snapshots").
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Onboarding/OnboardingWindow.h"
#include "await_task.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Runs the wizard's window with its progress file in a temporary folder and its delayed advance
// under the test's control. The store, the recorded entries and the parked actions belong to the
// fixture, so each window made within one test shares them and they pile up.
class OnboardingAccountTest : public InTemporaryFolder {
 protected:
  // The windows are locals of the test bodies and are gone by now, so this looks at the warnings
  // of their whole life.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<OnboardingWindow> Make(const QString& language = u"en"_s) {
    OnboardingWindow::Environment environment = TestEnvironment();
    environment.EnsureModel = [this] { ++ensured; };
    // No timer runs here: the action is parked in `later` until the test calls it, so the three
    // seconds are checked but not waited for.
    environment.Later = [this](std::chrono::milliseconds delay, OnboardingAutoAdvance::Action action) {
      EXPECT_EQ(delay, std::chrono::milliseconds(3000));
      later.push_back(std::move(action));
    };
    auto window = std::make_unique<OnboardingWindow>(Strings::For(language), store, environment);
    // A submitted form is only written down, as "email|password". No outcome follows until the
    // test calls TellAboutEntry itself.
    QObject::connect(window.get(), &OnboardingWindow::Entering,
                     [this](const QString& email, const QString& password) { entries << email + u"|"_s + password; });
    return window;
  }
  // The press goes straight to the field and is handled before sendEvent returns, so the callers
  // can check its effect at once without running events.
  static void PressEnter(QQuickItem* field) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
  }
  // A hidden card gives an empty string whatever text it still holds, so comparing with QString()
  // means that no card is shown.
  static QString CardText(OnboardingWindow& window) {
    QQuickItem* card = window.Element(u"EntryResult"_s);
    return card->isVisible() ? window.Element(u"EntryResultText"_s)->property("text").toString() : QString();
  }

  QmlWarnings warnings;
  OnboardingStore store{Path("onboarding.txt")};
  QStringList entries;
  int ensured = 0;
  std::vector<OnboardingAutoAdvance::Action> later;
};

TEST_F(OnboardingAccountTest, EnterSubmitsUnlessThePasswordIsStillEmptyOrTheFormIsBusy) {
  const struct {
    const char* field;
    const char* password;
    bool busy;
    bool submits;
  } cases[] = {
      {"Email", "", false, false},
      {"Email", "secret", false, true},
      {"Password", "", false, true},
      {"Password", "secret", true, false},
  };
  for (const auto& c : cases) {
    // The list outlives each row's window; left uncleared, the fourth row would still find the
    // third row's entry and fail its count of 0.
    entries.clear();
    const auto window = Make();
    window->Window().show();
    window->Element(u"Email"_s)->setProperty("text", u"a@b.c"_s);
    window->Element(u"Password"_s)->setProperty("text", QString::fromLatin1(c.password));
    window->SetBusy(c.busy);
    QQuickItem* field = window->Element(QString::fromLatin1(c.field));
    // The focus starts on the field under test, so finding it on the password afterwards proves
    // that Enter moved it.
    field->forceActiveFocus();
    PressEnter(field);
    EXPECT_EQ(entries.size(), c.submits ? 1 : 0) << c.field << " " << c.password;
    if (c.submits) {
      EXPECT_EQ(entries.front(), u"a@b.c|"_s + QString::fromLatin1(c.password));
    }
    // Only the first row gets here: Enter in the email field, no password, form idle.
    if (!c.submits && !c.busy) {
      EXPECT_TRUE(window->Element(u"Password"_s)->hasActiveFocus()) << "the focus moves on";
    }
    EXPECT_EQ(window->Element(u"NextButton"_s)->isEnabled(), !c.busy);
    EXPECT_EQ(window->Element(u"Waiting"_s)->isVisible(), c.busy);
  }
}

TEST_F(OnboardingAccountTest, TheRevealButtonShowsThePasswordAsTextAndHidesItAgain) {
  const auto window = Make();
  QQuickItem* password = window->Element(u"Password"_s);
  QQuickItem* reveal = window->Element(u"revealPasswordButton"_s);
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->property("text").toString(), u"Show password"_s);
  const int masked = password->property("echoMode").toInt();
  // 0 is TextInput.Normal. The masked mode is read from the field instead of being named, so the
  // last check asks only that the same mode comes back.
  ASSERT_NE(masked, 0) << "the password starts masked";
  QMetaObject::invokeMethod(reveal, "toggle");
  EXPECT_EQ(password->property("echoMode").toInt(), 0) << "shown as typed";
  QMetaObject::invokeMethod(reveal, "toggle");
  EXPECT_EQ(password->property("echoMode").toInt(), masked);
}

TEST_F(OnboardingAccountTest, AnOutcomeShowsItsCardAndOneSuccessMovesOnOnce) {
  const auto window = Make();
  window->SetBusy(true);
  EXPECT_FALSE(window->Element(u"Inputs"_s)->isEnabled());
  window->Advance();
  EXPECT_EQ(CardText(*window), QString()) << "Next does nothing while an entry runs";

  window->TellAboutEntry(u"invalidCredentials"_s, {}, u"login.error.credentials"_s);
  EXPECT_FALSE(window->Busy());
  EXPECT_TRUE(window->Element(u"Inputs"_s)->isEnabled());
  EXPECT_EQ(CardText(*window), Strings::For(u"en"_s).get_Item(u"login.error.credentials"_s));
  EXPECT_EQ(window->Element(u"EntryResult"_s)->property("borderKey").toString(), u"DangerBrush"_s);
  EXPECT_TRUE(later.empty());
  EXPECT_EQ(ensured, 0);

  // Both calls ask for the model, hence `ensured` is 2, but only one advance is parked. The error
  // key passed along is ignored on a success: the card shows the signed-in sentence.
  window->TellAboutEntry(u"success"_s, {}, u"login.error.unavailable"_s);
  window->TellAboutEntry(u"success"_s, {}, u"login.error.unavailable"_s);
  EXPECT_EQ(CardText(*window), u"You are signed in."_s);
  EXPECT_EQ(window->Element(u"EntryResult"_s)->property("borderKey").toString(), u"OkBrush"_s);
  EXPECT_EQ(ensured, 2);
  ASSERT_EQ(later.size(), 1u) << "a second success schedules no second advance";
  later.front()();
  EXPECT_EQ(window->Current(), u"tryout"_s);

  // A success whose advance comes after the user moved on by hand does nothing.
  store.Reset();
  // This window uses the same store as the first, which has moved on to "tryout"; the reset above
  // takes that progress away so that this one begins at the account step.
  const auto again = Make();
  // A key in the second argument replaces the usual signed-in sentence on the card.
  again->TellAboutEntry(u"success"_s, u"onboarding.account.headline"_s, {});
  EXPECT_EQ(CardText(*again), Strings::For(u"en"_s).get_Item(u"onboarding.account.headline"_s));
  again->Advance();
  const QString reached = again->Current();
  // The first window's action, already run, is still at the front of the list; this window's is
  // the last one.
  later.back()();
  EXPECT_EQ(again->Current(), reached);
}

TEST_F(OnboardingAccountTest, AGoogleSignInShowsTheWaitingRowAndItsCancelEndsIt) {
  const auto window = Make();
  bool cancelled = false;
  bool running = false;
  // The task ends only once the token is cancelled, so the waiting state lasts as long as the test
  // needs it. The captures are read again after each co_await, so the lambda must outlive the
  // task; the window keeps it.
  window->GoogleSignIn = [&cancelled, &running](CancellationToken token) -> QCoro::Task<void> {
    running = true;
    while (!token.IsCancellationRequested()) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    cancelled = true;
    running = false;
  };
  QStringList failures;
  window->GoogleFailed = [&failures](const QString& key) { failures << key; };
  window->Window().show();
  QQuickItem* google = window->Element(u"GoogleSlot"_s)->findChild<QQuickItem*>(u"Main"_s);
  ASSERT_NE(google, nullptr);
  Click(google);
  // The coroutine runs up to its first co_await inside the click, so no events need to be
  // processed before this check.
  ASSERT_TRUE(running);
  EXPECT_TRUE(window->Busy());
  EXPECT_TRUE(window->Element(u"Waiting"_s)->isVisible());
  EXPECT_EQ(window->Element(u"WaitingText"_s)->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"google.waiting"_s));
  EXPECT_FALSE(window->Element(u"Inputs"_s)->isEnabled());
  QQuickItem* cancel = window->Element(u"GoogleCancel"_s);
  ASSERT_TRUE(cancel->isVisible());
  Click(cancel);
  // The cancel is noticed at the next 5 ms poll, not inside the click, so events have to run until
  // then.
  ASSERT_TRUE(EventsUntil([&cancelled] { return cancelled; }));
  EXPECT_TRUE(failures.isEmpty()) << "a cancel is no failure";
}

TEST_F(OnboardingAccountTest, EachAccountStateDrawsInEachLanguage) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& state : {u"waiting"_s, u"failed"_s, u"signed-in"_s}) {
      store.Reset();
      const auto window = Make(language);
      window->RestoreAccountDraft({u"a@b.c"_s, u"secret"_s});
      if (state == u"waiting"_s) window->SetBusy(true);
      if (state == u"failed"_s) window->TellAboutEntry(u"unavailable"_s, {}, u"login.error.unavailable"_s);
      // The advance this schedules stays parked, so the window is still on the account step when
      // it is drawn.
      if (state == u"signed-in"_s) window->TellAboutEntry(u"success"_s, {}, u"login.error.unavailable"_s);
      OnboardingSnapshot(window->Window(), u"account-"_s + state + u"-"_s + language);
    }
  }
}

}  // namespace
