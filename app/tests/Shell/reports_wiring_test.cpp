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
  ReportsWiring reports({[] { return Strings::For(QStringLiteral("en")); },
                         [&calls] { calls << QStringLiteral("sign in"); },
                         [&calls](const QString& section) { calls << QStringLiteral("settings ") + section; },
                         {}});
  reports.OpenMyReports(std::nullopt);
  ReportsWindow* board = reports.Window();
  ASSERT_NE(board, nullptr);
  reports.OpenMyReports(7);
  EXPECT_EQ(reports.Window(), board);

  QMetaObject::invokeMethod(board->Root(), "newReportClicked");
  BugReportWindow* form = reports.BugWindow();
  ASSERT_NE(form, nullptr);
  reports.OpenBugReportWindow();
  EXPECT_EQ(reports.BugWindow(), form);
  QMetaObject::invokeMethod(form->Root(), "consentClicked");
  EXPECT_EQ(calls, QStringList{QStringLiteral("settings general")});

  form->Close();
  EXPECT_EQ(reports.BugWindow(), nullptr);
  reports.Dispose();
  EXPECT_EQ(reports.Window(), nullptr);
  reports.OpenMyReports(std::nullopt);
  EXPECT_EQ(reports.Window(), nullptr) << "nothing opens once disposed";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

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
                           return std::optional(Ready(asked == 1 ? QStringLiteral("teh => the") : QStringLiteral("second")));
                         }});
  Await(reports.OpenKeyboardReportAsync());
  ASSERT_NE(reports.KeyboardWindow(), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reports.KeyboardWindow()->Text(), QStringLiteral("teh => the"));
  FeedbackWindow* window = reports.KeyboardWindow();
  Await(reports.OpenKeyboardReportAsync());
  EXPECT_EQ(reports.KeyboardWindow(), window) << "one keyboard report window at a time";
  EXPECT_EQ(window->Text(), QStringLiteral("second")) << "an untouched draft is replaced";

  ReportConsentStore().Save(false);
  ASSERT_TRUE(EventsUntil([&] { return window->Text().isEmpty(); })) << "a withdrawn consent empties the form";
  Await(reports.OpenKeyboardReportAsync());
  EXPECT_EQ(asked, 2) << "no draft is asked for without consent";
  reports.Dispose();
  EXPECT_EQ(reports.KeyboardWindow(), nullptr);
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
