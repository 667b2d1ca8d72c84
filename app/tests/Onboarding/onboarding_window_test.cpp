// The wizard's frame: which screen a saved step lands on, the title and bars, the footer per
// screen, moving on and finishing, the language menu, and each screen drawn offscreen in each
// interface language ("onboarding-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/ReportConsentStore.h"
#include "Look/QmlSurfaces.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Shell/default_shortcuts.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Fixture for the wizard's tests. The environment's callbacks capture the fixture itself, so a
// test that changes microphone or ready while a window is open changes what that window is told
// the next time it asks.
class OnboardingWindowTest : public InTemporaryFolder {
 protected:
  // Runs after the test body, when the windows the test held locally are already gone, so a QML
  // warning raised while one was being destroyed fails the test as well.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Starts from the shared test environment and replaces the hooks these tests steer. The window
  // picks its first screen while it is constructed, so the saved step, microphone and ready must
  // be set before this call. The callbacks hold a pointer to the fixture, so the window must not
  // outlive it.
  std::unique_ptr<OnboardingWindow> Make(const QString& language = u"en"_s) {
    OnboardingWindow::Environment environment = TestEnvironment();
    environment.Microphone = [this] { return microphone; };
    environment.Model = [this] {
      return RecognitionModelInstaller::Snapshot{ready ? u"ready"_s : u"downloading"_s, 0, 0, false, {}};
    };
    environment.OpenSettingsPage = [this](const QString& page) { openedPages << page; };
    // Unlike microphone and ready, the hooks are handed over by value at this point; a test that
    // wants a shell has to fill the field before it calls Make.
    environment.Shell = shell;
    return std::make_unique<OnboardingWindow>(Strings::For(language), store, environment);
  }
  // Finds a progress bar by its object name among the direct children of the slot. Bars are
  // numbered as the title numbers steps: on step 2 of 4, Bar2 is the current one and Bar4 the
  // last.
  static QQuickItem* Bar(OnboardingWindow& window, int number) {
    for (QQuickItem* bar : window.Element(u"DotsSlot"_s)->childItems()) {
      if (bar->objectName() == u"Bar"_s + QString::number(number)) return bar;
    }
    return nullptr;
  }

  QmlWarnings warnings;
  OnboardingStore store{Path("onboarding.txt")};
  // Granted together with ready is the shortest way through: the permissions screen is left out
  // and the try-out lets Next through. Tests change these two to bring the holds back.
  PermissionState microphone = PermissionState::Granted;
  bool ready = true;
  // The settings pages the wizard asked for, in order; they are recorded here and nothing is
  // opened.
  QStringList openedPages;
  // The shell's hooks; none is a wizard without the shell.
  std::optional<OnboardingWindow::Hooks> shell;
};

// The landing depends on the saved name, the microphone and the model together. For example
// "languages" becomes the try-out, but the permissions screen when the microphone is denied, and
// "done" falls back to the try-out while the model is still downloading. A name the wizard does
// not know starts from the account.
TEST_F(OnboardingWindowTest, SavedStepsLandOnAScreen) {
  const struct {
    const char* saved;
    PermissionState microphone;
    bool ready;
    const char* shown;
  } cases[] = {
      {"", PermissionState::Granted, true, "account"},
      {"languages", PermissionState::Granted, true, "tryout"},
      {"languages", PermissionState::Denied, true, "permissions"},
      {"tour", PermissionState::Granted, true, "done"},
      {"about", PermissionState::Granted, false, "tryout"},
      {"done", PermissionState::Granted, false, "tryout"},
      {"nonsense", PermissionState::Granted, true, "account"},
  };
  for (const auto& c : cases) {
    // The previous case's window wrote its own landing into the store, so that is cleared before
    // the next name is saved.
    store.Reset();
    store.Save(QString::fromLatin1(c.saved));
    microphone = c.microphone;
    ready = c.ready;
    const auto window = Make();
    EXPECT_EQ(window->Current(), QString::fromLatin1(c.shown)) << c.saved;
    // The landing is written back at once, before the window is opened or moved on, so an old name
    // such as "tour" is already replaced by "done" in the file.
    EXPECT_EQ(store.Load(), QString::fromLatin1(c.shown)) << c.saved;
  }
}

// The steps are account, permissions, try-out, usage and done. Permissions counts only for a
// denied microphone, which gives 5 steps, or 4 without it, and the title and the bars must agree
// on that number.
TEST_F(OnboardingWindowTest, AccountNeedsAnEntryAndTheBarsCountPermissionsOnlyWhenDenied) {
  for (const bool denied : {false, true}) {
    store.Reset();
    microphone = denied ? PermissionState::Denied : PermissionState::Granted;
    const auto window = Make();
    ASSERT_EQ(window->Current(), u"account"_s);
    EXPECT_TRUE(window->Element(u"LanguageSlot"_s)->isVisible());
    EXPECT_FALSE(window->Element(u"BrandSlot"_s)->isVisible());
    EXPECT_FALSE(window->Element(u"EntryResult"_s)->isVisible());
    // Without an entry Next does not move on; it brings up the message that was hidden until now.
    window->Advance();
    EXPECT_EQ(window->Current(), u"account"_s) << "no entry yet";
    EXPECT_TRUE(window->Element(u"EntryResult"_s)->isVisible());
    EXPECT_EQ(window->Element(u"EntryResultText"_s)->property("text").toString(), u"Sign in to start dictating"_s);
    // Reports a sign-in the way the account screen's outcome reaches the frame. The screen itself
    // does not change until the next Advance.
    window->TellAboutEntry(u"success"_s, {}, {});
    EXPECT_TRUE(window->IsSignedIn());
    window->Advance();
    EXPECT_EQ(window->Current(), denied ? u"permissions"_s : u"tryout"_s);
    const int total = denied ? 5 : 4;
    EXPECT_EQ(window->Window().title(), u"Welcome to Pelkovox — step 2 of "_s + QString::number(total));
    // On step 2 the current bar is the wide one, the bar already passed is fully opaque, and the
    // last bar, still ahead, is dimmed.
    EXPECT_EQ(Bar(*window, 2)->width(), 26);
    EXPECT_EQ(Bar(*window, 1)->opacity(), 1);
    EXPECT_EQ(Bar(*window, total)->opacity(), 0.6);
    // The language menu and the brand trade places once the account screen is left.
    EXPECT_FALSE(window->Element(u"LanguageSlot"_s)->isVisible());
    EXPECT_TRUE(window->Element(u"BrandSlot"_s)->isVisible());
  }
}

// Walks from a try-out whose model is still downloading to the end, checking who holds the user
// back on each screen: the model on the try-out, the consent buttons on the usage screen, nobody
// on the last one.
TEST_F(OnboardingWindowTest, TheFooterFollowsTheScreenAndTheLastStepFinishes) {
  store.Save(u"tryout"_s);
  ready = false;
  const auto window = Make();
  QQuickItem* next = window->Element(u"NextButton"_s);
  EXPECT_FALSE(next->isEnabled());
  // Calling Advance goes round the disabled button, so this shows that the window itself refuses
  // to leave the try-out and does not rely on the button's state.
  window->Advance();
  EXPECT_EQ(window->Current(), u"tryout"_s);
  ready = true;
  // Setting the flag tells the window nothing; this call makes it look at the model again and
  // enable Next.
  window->ModelChanged();
  EXPECT_TRUE(next->isEnabled());
  Click(next);
  ASSERT_EQ(window->Current(), u"usage"_s);
  EXPECT_FALSE(next->isVisible());
  EXPECT_TRUE(window->Element(u"ConsentActions"_s)->isVisible());
  // The usage screen hides Next in favour of its own two buttons, yet Advance called from code
  // still moves past it.
  window->Advance();
  ASSERT_EQ(window->Current(), u"done"_s);
  EXPECT_TRUE(next->isVisible());
  EXPECT_TRUE(next->isEnabled());
  int finished = 0;
  // Connected before the last Advance, as the signal is sent during that call.
  QObject::connect(window.get(), &OnboardingWindow::Finished, [&finished] { ++finished; });
  window->Advance();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(store.Load(), OnboardingStore::kFinished);
  EXPECT_TRUE(window->Closed());
  // A further Advance on a finished, closed wizard must leave the finished mark in the store as it
  // is.
  window->Advance();
  EXPECT_EQ(store.Load(), OnboardingStore::kFinished);
}

// Two consents live on this screen and are stored apart: the report toggle saves as soon as it is
// switched, while the usage answer is saved by a button that also leaves the screen.
TEST_F(OnboardingWindowTest, TheUsageAnswerIsStoredAndMovesOnWhileTheReportToggleSavesAtOnce) {
  // Unanswered, whatever an earlier test of this process stored.
  UsageConsentStore().Save(std::nullopt);
  for (const bool accepted : {true, false}) {
    store.Save(u"usage"_s);
    const auto window = Make();
    ASSERT_EQ(window->Current(), u"usage"_s);
    QQuickItem* toggle = window->Element(u"ReportToggle"_s);
    ASSERT_NE(toggle, nullptr);
    // The report consent outlives the window, so the first pass flips it and the second flips it
    // back. The checks therefore compare with the value found here and not with a fixed one.
    const bool before = ReportConsentStore().Load();
    EXPECT_EQ(toggle->property("checked").toBool(), before);
    // In Qt Quick Controls toggle() changes the checked state without sending toggled, which
    // stands for a user's action. Both are invoked to imitate a real switch.
    QMetaObject::invokeMethod(toggle, "toggle");
    QMetaObject::invokeMethod(toggle, "toggled");
    EXPECT_EQ(ReportConsentStore().Load(), !before);
    // The first pass starts unanswered, so the store must still be empty. The second finds the
    // true that the first pass accepted. Either way, switching the report toggle must not touch
    // the usage answer.
    EXPECT_EQ(UsageConsentStore().Load(), accepted ? std::nullopt : std::optional(true)) << "not answered yet";

    QQuickItem* answer = window->Element(accepted ? u"Accept"_s : u"Decline"_s);
    ASSERT_NE(answer, nullptr);
    Click(answer);
    EXPECT_EQ(UsageConsentStore().Load(), accepted);
    // The answer is checked before this line because it is stored during the click. The new screen
    // and the emptied footer are checked after it, once deferred work has had its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Current(), u"done"_s);
    EXPECT_EQ(window->Element(u"Accept"_s), nullptr) << "the footer is emptied";
  }
}

// Follows a denied microphone from the settings button to the grant. The poll is called by hand,
// so the test decides when the wizard notices a change.
TEST_F(OnboardingWindowTest, ADeniedMicrophoneOpensItsSettingsAndThePollFollowsTheGrant) {
  microphone = PermissionState::Denied;
  store.Save(u"permissions"_s);
  const auto window = Make();
  window->Open();
  ASSERT_EQ(window->Current(), u"permissions"_s);
  EXPECT_EQ(window->Element(u"StatusText"_s)->property("text").toString(), u"The microphone is blocked for Pelkovox"_s);
  QQuickItem* action = window->Element(u"PermissionAction"_s);
  ASSERT_TRUE(action->isVisible());
  Click(action);
  // The address is the Windows settings page for microphone privacy; the fixture's callback
  // records it in place of opening it.
  EXPECT_EQ(openedPages, QStringList{u"ms-settings:privacy-microphone"_s});

  // Still denied: the first tick rebuilds once, later ones leave the page alone.
  window->PollMicrophone();
  QQuickItem* page = window->Element(u"Permissions"_s);
  window->PollMicrophone();
  // The same pointer means the same page object: a rebuild on every tick would replace the item
  // under the user's focus or pointer.
  EXPECT_EQ(window->Element(u"Permissions"_s), page);

  microphone = PermissionState::Granted;
  window->PollMicrophone();
  const QString row = window->Element(u"Permissions"_s)->property("rowState").toString();
  // Either state will do, as the test fixes only that the row has left "denied" after the grant.
  EXPECT_TRUE(row == u"granted"_s || row == u"needsRestart"_s) << row.toStdString();
  // The screen stays counted once it was shown, and Next moves on to the try-out.
  EXPECT_EQ(window->Window().title(), u"Welcome to Pelkovox — step 2 of 5"_s);
  window->Advance();
  EXPECT_EQ(window->Current(), u"tryout"_s);
}

// Return presses each screen's default button from the frame; the account form and the practice
// field keep it for themselves; Escape leaves the wizard where it is.
TEST_F(OnboardingWindowTest, ReturnPressesTheScreensDefaultButtonUnlessTheFocusedFieldTakesIt) {
  // Sends a key press to the window, which passes it to whichever item has the focus. Return
  // carries the text "\r" as a real key press does; the other keys go without text. Events are
  // then processed so that what the key set off is done before the checks.
  const auto press = [](QQuickWindow& window, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? u"\r"_s : QString());
    QCoreApplication::sendEvent(&window, &down);
    QCoreApplication::processEvents();
  };
  // The last column is the screen after Return. For "done" it is the same screen, because
  // finishing closes the window and does not move it on.
  const struct {
    const char* step;
    PermissionState microphone;
    bool ready;
    bool inPracticeField;
    const char* after;
  } cases[] = {
      {"account", PermissionState::Granted, true, false, "account"},
      {"permissions", PermissionState::Denied, true, false, "tryout"},
      {"tryout", PermissionState::Granted, false, false, "tryout"},
      {"tryout", PermissionState::Granted, true, false, "usage"},
      {"tryout", PermissionState::Granted, true, true, "tryout"},
      {"usage", PermissionState::Granted, true, false, "done"},
      {"done", PermissionState::Granted, true, false, "done"},
  };
  for (const auto& c : cases) {
    const QString step = QString::fromLatin1(c.step);
    store.Save(step);
    microphone = c.microphone;
    ready = c.ready;
    const auto window = Make();
    window->Window().show();
    ASSERT_EQ(window->Current(), step);
    // Used in the try-out cases alone, so it is not checked for null on the other screens.
    QQuickItem* practice = window->Element(u"PracticeField"_s);

    QCoreApplication::processEvents();
    if (step == u"account"_s) {
      ASSERT_TRUE(window->Element(u"Email"_s)->hasActiveFocus()) << "the e-mail field takes the focus";
    }
    if (step == u"tryout"_s && c.ready) {
      ASSERT_TRUE(practice->hasActiveFocus()) << "a ready try-out gives the field the focus";
      // A ready try-out gives the practice field the focus, and the field would keep Return.
      // Moving the focus to the surface separates the two ready cases: from here Return reaches
      // Next and leads to the usage screen.
      if (!c.inPracticeField) window->Element(u"Surface"_s)->forceActiveFocus();
    }
    press(window->Window(), Qt::Key_Escape);
    EXPECT_EQ(window->Current(), step) << "Escape " << c.step;
    EXPECT_FALSE(window->Closed());
    if (step == u"done"_s) {
      // Tab walks onto the page's controls; Return there still finishes.
      press(window->Window(), Qt::Key_Tab);
      ASSERT_NE(window->Window().activeFocusItem(), nullptr);
      EXPECT_NE(window->Window().activeFocusItem(), window->Element(u"Surface"_s));
    }
    press(window->Window(), Qt::Key_Return);
    EXPECT_EQ(window->Current(), QString::fromLatin1(c.after)) << c.step << " ready " << c.ready;
    // The field took Return as a line break, which is why the screen stayed on the try-out.
    if (c.inPracticeField) {
      EXPECT_EQ(practice->property("text").toString(), u"\n"_s);
    }
    if (step == u"account"_s) {
      // In the account form Return moves from the e-mail to the password and does not press Next.
      EXPECT_TRUE(window->Element(u"Password"_s)->hasActiveFocus()) << "the form took it";
    }
    if (step == u"usage"_s) {
      // The default button of the usage screen is the accepting one, so Return stores a yes.
      EXPECT_EQ(UsageConsentStore().Load(), true) << warnings.Text().toStdString();
    }
    EXPECT_EQ(window->Closed(), step == u"done"_s) << c.step;
    if (step == u"done"_s) {
      EXPECT_EQ(store.Load(), OnboardingStore::kFinished);
    }
  }
}

// The card names the microphone and why it is needed; the row says its state in the state's
// colours; the settings button and the check-again note stay until it is granted.
TEST_F(OnboardingWindowTest, TheMicrophoneCardNamesItsUseAndDrawsEachStatesRow) {
  const QString danger = u"#fff2b8b8"_s;
  const struct {
    PermissionState microphone;
    const char* row;
    const char* text;
    const char* textColor;
    bool action;
  } cases[] = {
      {PermissionState::NotAsked, "notAsked", "", "", true},
      {PermissionState::Denied, "denied", "The microphone is blocked for Pelkovox", "#fff2b8b8", true},
      {PermissionState::Granted, "granted", "Allowed", "#ffb8f2c8", false},
  };
  for (const auto& c : cases) {
    // A denied microphone shows the screen; the poll redraws it once the state changes.
    microphone = PermissionState::Denied;
    store.Save(u"permissions"_s);
    const auto window = Make();
    window->Window().show();
    microphone = c.microphone;
    window->PollMicrophone();
    ASSERT_EQ(window->Current(), u"permissions"_s);
    const Strings strings = Strings::For(u"en"_s);
    ASSERT_NE(window->Element(u"MicrophoneLabel"_s), nullptr);
    EXPECT_EQ(window->Element(u"MicrophoneLabel"_s)->property("text").toString(),
              strings.get_Item(u"permissions.microphone.label"_s));
    EXPECT_EQ(window->Element(u"MicrophoneReason"_s)->property("text").toString(),
              strings.get_Item(u"permissions.microphone.reason"_s));
    QQuickItem* row = window->Element(u"PermissionRow"_s);
    EXPECT_EQ(window->Element(u"Permissions"_s)->property("rowState").toString(), QString::fromLatin1(c.row));
    // An empty expected text stands for no row at all: for "notAsked" the first character is the
    // terminating zero, so the row must be hidden.
    EXPECT_EQ(row->isVisible(), *c.text != 0) << c.row;
    EXPECT_EQ(row->property("text").toString(), QString::fromUtf8(c.text)) << c.row;
    if (*c.text) {
      // Colours are compared in the #aarrggbb form, so a wrong opacity fails as well as a wrong
      // colour.
      EXPECT_EQ(row->property("textColor").value<QColor>().name(QColor::HexArgb), QString::fromLatin1(c.textColor));
    }
    if (c.microphone == PermissionState::Denied) {
      EXPECT_EQ(row->property("iconColor").toString().toLower(), danger);
    }
    // The button and the note go together: both are there for "notAsked" and "denied", and both go
    // once the microphone is granted.
    EXPECT_EQ(window->Element(u"PermissionAction"_s)->isVisible(), c.action) << c.row;
    EXPECT_EQ(window->Element(u"CheckAgain"_s)->isVisible(), c.action) << c.row;
  }
  // A change that needs a restart: the warning in the look's paid colour (grey, as the look has
  // none), the message in the ordinary text colour, and no note.
  QQuickItem* page = QmlSurfaces::Create(u"Onboarding"_s, u"PermissionsPage"_s,
                                         {{u"rowState"_s, u"needsRestart"_s}, {u"statusText"_s, u"restart"_s}});
  // This page stands alone, with no wizard and no poll behind it, so its state comes from the two
  // properties passed in above.
  QQuickItem* row = page->findChild<QQuickItem*>(u"PermissionRow"_s);
  EXPECT_EQ(QColor(row->property("iconColor").toString()).name(QColor::HexArgb), u"#ff808080"_s);
  EXPECT_EQ(row->property("textColor").value<QColor>().name(QColor::HexArgb), u"#ffdce2e7"_s);
  // No window owns this page, so the test deletes it; the row is its child and goes with it.
  delete page;
}

// The wizard opens in the middle of the working area under the pointer; on an area smaller than
// the wizard its corner stays on the area.
TEST_F(OnboardingWindowTest, OpensInTheMiddleWithItsCornerOnTheScreen) {
  const auto window = Make();
  window->Open();
  // The wizard is 680 by 600, so the corner is (800 - 680) / 2 = 60 across and (800 - 600) / 2 =
  // 100 down.
  EXPECT_EQ(window->Window().position(), QPoint(60, 100)) << "the offscreen screen's 800 by 800";
  window->Window().close();
  // On 1001 by 801 the halves 160.5 and 100.5 are rounded down to 160 and 100. On the 640 by 480
  // area the middle would put the corner at 1920 - 20 = 1900 and 40 - 60 = -20, both off the area,
  // so it is held at the area's own corner, 1920 and 40.
  const struct {
    const char* name;
    QRect area;
    QPoint corner;
  } cases[] = {
      {"a larger area", {0, 0, 1001, 801}, {160, 100}},
      {"an area beside the first, smaller than the wizard", {1920, 40, 640, 480}, {1920, 40}},
  };
  for (const auto& c : cases) EXPECT_EQ(OnboardingWindow::MiddleOf(c.area, {680, 600}), c.corner) << c.name;
}

// Closing and finishing both leave Closed() true; the store tells them apart. After an early close
// it keeps the step, not the finished mark, and the next window resumes there.
TEST_F(OnboardingWindowTest, ClosingMidWayKeepsTheProgressAndIgnoresNext) {
  store.Save(u"usage"_s);
  const auto window = Make();
  window->Open();
  window->Window().close();
  EXPECT_TRUE(window->Closed());
  window->Advance();
  EXPECT_EQ(store.Load(), u"usage"_s);
  EXPECT_EQ(Make()->Current(), u"usage"_s);
}

// Fires every entry of the menu in turn, the current language included, and counts the requests
// that come out.
TEST_F(OnboardingWindowTest, TheLanguageMenuAsksOnlyForAnotherLanguage) {
  const auto window = Make(u"ru"_s);
  QQuickItem* slot = window->Element(u"LanguageSlot"_s);
  EXPECT_EQ(slot->property("text").toString(), u"Русский"_s);
  QStringList changed;
  QObject::connect(window.get(), &OnboardingWindow::InterfaceLanguageChanged,
                   [&changed](const QString& code) { changed << code; });
  const QVariantList choices = slot->property("choices").toList();
  ASSERT_GE(choices.size(), 3);
  QObject* menu = slot->findChild<QObject*>(u"LanguageMenu"_s);
  ASSERT_NE(menu, nullptr);
  // The menu must have built one item per choice, since the loop below uses the same index for
  // both.
  ASSERT_EQ(menu->property("count").toInt(), choices.size());
  for (int i = 0; i < choices.size(); ++i) {
    const QVariantMap entry = choices[i].toMap();
    EXPECT_EQ(entry[u"current"_s].toBool(), entry[u"code"_s] == u"ru"_s);
    // Starts as null so that a failed itemAt call is caught by the assertion below and not used as
    // an item.
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("checked").toBool(), entry[u"current"_s].toBool());
    QMetaObject::invokeMethod(item, "triggered");
  }
  // One less than the choices: with three languages, two codes are sent, and the current "ru"
  // sends none.
  EXPECT_EQ(changed.size(), choices.size() - 1);
  EXPECT_FALSE(changed.contains(u"ru"_s));
}

// The microphone is denied so that the permissions screen is part of the walk, and the model keeps
// its default of ready, without which "done" would land on the try-out.
TEST_F(OnboardingWindowTest, EveryScreenDrawsInEachLanguage) {
  microphone = PermissionState::Denied;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& step : {u"account"_s, u"permissions"_s, u"tryout"_s, u"usage"_s, u"done"_s}) {
      store.Save(step);
      // The try-out and the final page list the dictation keys the shell tells of: the program's
      // default combinations, held to talk and tapped for the secretary.
      shell.emplace();
      // The combinations are worked out once for the language and kept in the callback; a role
      // without a default gets an empty text.
      shell->ShortcutFor = [defaults = DefaultShortcuts(Strings::For(language))](const QString& role) { return defaults.value(role); };
      const auto window = Make(language);
      ASSERT_EQ(window->Current(), step);
      if (step == u"done"_s) {
        // Key plates on the last page show that the shell's combinations travelled through the
        // hook to the screen.
        EXPECT_FALSE(PlateKeys(*window->Element(u"Body"_s)).isEmpty()) << language.toStdString();
      }
      // One picture per screen and language, 15 in all, with names such as "account-en".
      OnboardingSnapshot(window->Window(), step + u"-"_s + language);
    }
  }
}

}  // namespace
