/*
 * Drives the reports wiring through hooks that record what it asks of the program, and checks
 * which report windows it opens, reuses, refuses and closes. The outcome depends on the stored
 * report consent, on whether capture runs and on whether a user is signed in. Tests that change
 * the consent save the old value first and write it back after disposing the reports. Each test
 * ends by delivering the deferred deletions, since no event loop runs after it to do so.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>

#include "Shell/ReportsWiring.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "await_task.h"

#include <future>

namespace {

// The shell keeps one board and one bug report window, raises them when asked again and closes
// them when the reports are disposed.
TEST(ReportsWiring, KeepsOneOfEachWindowUntilDisposed) {
  QStringList calls;
  // The hooks are filled by position: the texts, the sign-in, the opening of a settings section,
  // and a fourth left empty.
  ReportsWiring reports({[] { return Strings::For(QStringLiteral("en")); },
                         [&calls] { calls << QStringLiteral("sign in"); },
                         [&calls](const QString& section) { calls << QStringLiteral("settings ") + section; },
                         {}});
  reports.OpenMyReports(std::nullopt);
  ReportsWindow* board = reports.Window();
  ASSERT_NE(board, nullptr);
  // Asking for report 7 must reuse the open board; a second window would show as another pointer.
  reports.OpenMyReports(7);
  EXPECT_EQ(reports.Window(), board);

  // Invoked by name on the QML root, so the board's own connection opens the form without a mouse
  // click.
  QMetaObject::invokeMethod(board->Root(), "newReportClicked");
  BugReportWindow* form = reports.BugWindow();
  ASSERT_NE(form, nullptr);
  reports.OpenBugReportWindow();
  EXPECT_EQ(reports.BugWindow(), form);
  QMetaObject::invokeMethod(form->Root(), "consentClicked");
  // Comparing the whole list also proves that the sign-in hook was not called on the way.
  EXPECT_EQ(calls, QStringList{QStringLiteral("settings general")});

  form->Close();
  // Checked with no event processing in between: the wiring has to forget the form during Close
  // itself.
  EXPECT_EQ(reports.BugWindow(), nullptr);
  reports.Dispose();
  EXPECT_EQ(reports.Window(), nullptr);
  reports.OpenMyReports(std::nullopt);
  EXPECT_EQ(reports.Window(), nullptr) << "nothing opens once disposed";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

// The value is set before the future is handed out, so waiting on it returns at once. The shared
// state outlives the local promise.
std::shared_future<QString> Ready(const QString& text) {
  std::promise<QString> promise;
  promise.set_value(text);
  return promise.get_future().share();
}

// The tests' data folder is their own, so the consent file can be set here.
TEST(ReportsWiring, AKeyboardReportTakesTheSmartKeyboardsDraftOnlyWithConsent) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);
  int asked = 0;
  ReportsWiring reports({[] { return Strings::For(QStringLiteral("en")); }, {}, {}, {}, [&asked] {
                           ++asked;
                           // The first request gives one draft and later ones another, so the text
                           // in the window tells which request filled it.
                           return std::optional(Ready(asked == 1 ? QStringLiteral("teh => the") : QStringLiteral("second")));
                         }});
  Await(reports.OpenKeyboardReportAsync());
  ASSERT_NE(reports.KeyboardWindow(), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reports.KeyboardWindow()->Text(), QStringLiteral("teh => the"));
  FeedbackWindow* window = reports.KeyboardWindow();
  Await(reports.OpenKeyboardReportAsync());
  EXPECT_EQ(reports.KeyboardWindow(), window) << "one keyboard report window at a time";
  // Nothing was typed into the form between the two openings, so the second draft may take the
  // first one's place.
  EXPECT_EQ(window->Text(), QStringLiteral("second")) << "an untouched draft is replaced";

  ReportConsentStore().Save(false);
  // Nothing but the stored consent changed; the open window hears of it through events, hence the
  // wait rather than a direct check.
  ASSERT_TRUE(EventsUntil([&] { return window->Text().isEmpty(); })) << "a withdrawn consent empties the form";
  Await(reports.OpenKeyboardReportAsync());
  // The count stays at the two requests made while consent was given, although the report was
  // opened three times.
  EXPECT_EQ(asked, 2) << "no draft is asked for without consent";
  reports.Dispose();
  EXPECT_EQ(reports.KeyboardWindow(), nullptr);
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

// A dictation report waits until capture stops, opens without consent only from the tray menu,
// and a tray report action goes to the board while the hunt wants a signed-out user there.
TEST(ReportsWiring, TheDictationReportIsRefusedWhileCaptureRunsAndRoutedByTheHunt) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);
  bool capturing = true;
  QStringList flashed;
  ReportsWiring::Hooks hooks{[] { return Strings::For(QStringLiteral("en")); }, {}, {}, {}, {}};
  // The flag is captured by reference, so setting it to false further down changes the answer of a
  // hook already moved into the wiring.
  hooks.CaptureBusy = [&capturing] { return capturing; };
  hooks.Flash = [&flashed](const QString& text, int ms) { flashed << text + QStringLiteral(" ") + QString::number(ms); };
  ReportsWiring reports(std::move(hooks));
  reports.OpenDictationReport(true);
  EXPECT_EQ(reports.DictationWindow(), nullptr);
  // The refusal is shown as a brief message. The hook joins text and duration, so the expected
  // entry is the busy text followed by 4000.
  EXPECT_EQ(flashed, QStringList{Strings::For(QStringLiteral("en")).get_Item(QStringLiteral("bugReport.busy")) +
                                 QStringLiteral(" 4000")});
  capturing = false;
  // With consent stored, a call that does not come from the tray menu, marked by false, opens the
  // window too.
  reports.OpenDictationReport(false);
  DictationReportWindow* window = reports.DictationWindow();
  ASSERT_NE(window, nullptr);
  reports.OpenDictationReport(false);
  EXPECT_EQ(reports.DictationWindow(), window);
  window->Close();
  EXPECT_EQ(reports.DictationWindow(), nullptr);

  // The next step rests on this: only a signed-out user is sent to the board in place of the
  // feature report.
  ASSERT_FALSE(ReportsWiring::SignedIn());
  reports.OpenReportAction(true);
  EXPECT_NE(reports.Window(), nullptr) << "signed out with the hunt open: the board";
  EXPECT_EQ(reports.FeatureWindow(), nullptr);
  EXPECT_FALSE(ReportsWiring::ShowsHuntGroup(CoreBridge::HuntMenuState{.Promo = QStringLiteral("closed")}));

  ReportConsentStore().Save(false);
  // Lets whatever the withdrawn consent has queued run before the next opening is judged.
  QCoreApplication::processEvents();
  reports.OpenDictationReport(false);
  EXPECT_EQ(reports.DictationWindow(), nullptr) << "without consent only the tray menu opens it";
  reports.OpenDictationReport(true);
  ASSERT_NE(reports.DictationWindow(), nullptr);
  // The tray menu opens the form without granting anything: the page itself still says that
  // consent is missing.
  EXPECT_FALSE(reports.DictationWindow()->Root()->property("consent").toBool());
  reports.Dispose();
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
