// The reports window when the service fails: a report that does not open shows the failure with
// a way back and a retry that opens it; a board that does not load shows the failure and its retry
// loads the board. Nothing is shown as opened while it failed.
#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>

#include "Reports/ReportsWindow.h"
#include "Reports/reports_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// The two list answers go out in this order, since the session asks for the account before the
// reports.
const char* kFailingMe = R"({"nickname":"Ann","points":12,"unread":0})";
const char* kFailingReports = R"({"reports":[{"number":7,"title":"Freezes","kind":"bug","status":"needInfo"}]})";
const char* kFailingReport7 = R"({"number":7,"title":"Freezes","kind":"bug","status":"needInfo"})";

class ReportsWindowFailure : public ReportsFixture {
 protected:
  // No hooks are given and no report is asked for, so the window starts on the board. The window
  // is given the session by reference, so the tests declare the session first and it is destroyed
  // last.
  std::unique_ptr<ReportsWindow> Open(ReportsSession& session) {
    auto window = std::make_unique<ReportsWindow>(strings, session, ReportsWindow::Hooks{}, std::nullopt);
    window->Show();
    return window;
  }
  static QString Pane(const ReportsWindow& window) { return window.Root()->property("pane").toString(); }
  static QString Failure(const ReportsWindow& window) { return window.Root()->property("failureText").toString(); }
  // On a timeout ASSERT_TRUE leaves only this helper, so the calling test goes on to its next
  // line. The extra processEvents runs renders posted while the condition was coming true.
  static void Settle(const std::function<bool()>& done) {
    ASSERT_TRUE(EventsUntil(done));
    QCoreApplication::processEvents();
  }
  Strings strings = Strings::For(u"en"_s);
  QmlWarnings warnings;
};

TEST_F(ReportsWindowFailure, AReportThatFailsToOpenIsToldAndRetryOpensIt) {
  Server().Serve({Json(kFailingMe), Json(kFailingReports)});
  auto session = Session();
  auto window = Open(*session);
  Settle([&] { return Pane(*window) == u"list"_s; });

  Server().Serve({Json("{\"error\":\"boom\"}", 500)});
  // invokeMethod finds the signal by its argument types, so the number is passed as a double, not
  // an int.
  QMetaObject::invokeMethod(window->Root(), "rowClicked", Q_ARG(double, 7));
  Settle([&] { return Pane(*window) == u"failed"_s; });
  EXPECT_EQ(session->Opened(), nullptr);
  EXPECT_EQ(Failure(*window), strings.get_Item(u"hunt.error.unknown"_s)) << Failure(*window).toStdString();
  EXPECT_TRUE(window->Root()->property("failureBack").toBool()) << "the board is still there to go back to";

  // Three answers for one retry: the report, an empty 204, and the account again.
  Server().Serve({Json(kFailingReport7), {.Status = 204}, Json(kFailingMe)});
  Click(window->Element(u"reports.retry"_s));
  Settle([&] { return Pane(*window) == u"report"_s; });
  ASSERT_NE(session->Opened(), nullptr);
  EXPECT_EQ(session->Opened()->Number(), 7);
  window->Close();
}

TEST_F(ReportsWindowFailure, ABoardThatFailsToLoadIsToldAndRetryLoadsIt) {
  struct Case {
    const char* name;
    LocalHttpsServer::Answer broken;
  };
  // One case fails by status, the other comes without an error status but with a body that does
  // not parse. Both must end in the same pane.
  for (const Case& each : {Case{"server error", Json("{}", 503)}, Case{"not json", Json("<html>busy</html>")}}) {
    SCOPED_TRACE(each.name);
    Server().Serve({each.broken});
    auto session = Session();
    auto window = Open(*session);
    Settle([&] { return Pane(*window) == u"failed"_s; });
    EXPECT_FALSE(Failure(*window).isEmpty());
    EXPECT_FALSE(window->Root()->property("failureBack").toBool()) << "there is no board to go back to";
    EXPECT_TRUE(session->Reports().empty());

    // The good answers are queued before the click, so the retry cannot ask before they are there.
    Server().Serve({Json(kFailingMe), Json(kFailingReports)});
    Click(window->Element(u"reports.retry"_s));
    Settle([&] { return Pane(*window) == u"list"_s; });
    EXPECT_EQ(session->Reports().size(), 1u);
    window->Close();
  }
}

}  // namespace
