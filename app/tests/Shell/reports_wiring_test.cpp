#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>

#include "Shell/ReportsWiring.h"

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
