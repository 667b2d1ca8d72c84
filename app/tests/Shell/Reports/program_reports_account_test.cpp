// The board and the report windows as the program's start wires them, while the account changes
// under them: a sign-out empties the board, a sign-in from its own button or from the tray fills
// it and opens the bug report's form; a report window asked for again is the one already open, and
// one closed is made anew.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkCookie>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "Web/LoginWindow.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"

namespace program_reports_account_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& Services() {
  static LocalHttpsServer server;
  return server;
}

class ProgramReportsAccountTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    UsageConsentStore().Save(true);
    Services().Route([](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
      if (request.Path.endsWith("/api/bug-hunt/me")) return Answer{.Body = R"({"nickname":"Ann","points":12,"unread":0})"};
      if (request.Path.contains("/api/bug-hunt/reports")) {
        return Answer{.Body = R"({"reports":[{"number":7,"title":"Freezes on start","kind":"bug","status":"needInfo"}]})"};
      }
      if (request.Path.endsWith("/sign-in/email")) return Answer{.Body = "{}"};
      if (request.Path.endsWith("/get-session")) return Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})"};
      if (request.Path.endsWith("/providers")) return Answer{.Body = R"({"google":false,"password":true})"};
      if (request.Path.endsWith("/email-preferences")) return Answer{.Body = R"({"news":false})"};
      if (request.Path.endsWith("/api/bug-reporter/app-reports")) return Answer{.Status = 201, .Body = "{}"};
      return Answer{.Status = 404};
    });
  }
  void TearDown() override {
    Stop();
    Services().Route({});
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    ProgramOnDesk::TearDown();
  }
  static void Session() {
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(CoreBridge::NetworkEndpoint(u"bugReport"_s).Host);
    session.setPath(u"/"_s);
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    SessionCookieStore::get_Shared().get_Cookies()->insertCookie(session);
  }
  static QList<QQuickWindow*> ShownWindows(const QString& title) {
    QList<QQuickWindow*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && window->title() == title) found << quick;
    }
    return found;
  }
  static QString Pane(QQuickWindow* board) {
    return DrawnNamed(board->contentItem(), u"Surface"_s)->property("pane").toString();
  }
};

TEST_F(ProgramReportsAccountTest, TheBoardEmptiesOnASignOutAndFillsAgainOnASignInFromItsOwnButton) {
  const ProgramNetworkTo network(Services());
  AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
  Session();
  const Strings& texts = AppShell::InterfaceStrings();
  Start();
  shell->OnMenuAction(u"myReports"_s);
  QCoreApplication::processEvents();
  auto boards = ShownWindows(texts.get_Item(u"reports.window.title"_s));
  ASSERT_EQ(boards.size(), 1);
  QQuickWindow* board = boards[0];
  ASSERT_TRUE(EventsUntil([&] { return Pane(board) == u"list"_s; })) << Pane(board).toStdString();
  shell->OpenSettingsSection(u"account"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_TRUE(ClickSettingsButton(*settings, "account.signOut"));
  EXPECT_TRUE(EventsUntil([&] { return Pane(board) == u"signedOut"_s; })) << Pane(board).toStdString();
  QQuickItem* row = DrawnNamed(board->contentItem(), u"reports.row.7"_s);
  EXPECT_TRUE(row == nullptr || !row->isVisible());
  // Sign in again from the board's own button: the board fills again.
  QMetaObject::invokeMethod(DrawnNamed(board->contentItem(), u"Surface"_s), "signInClicked");
  QCoreApplication::processEvents();
  LoginWindow* login = features.Looks.SignIn();
  ASSERT_NE(login, nullptr);
  login->Element(u"Email"_s)->setProperty("text", u"ann@example.com"_s);
  login->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
  Session();
  Click(login->Element(u"Enter"_s));
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.SignIn() == nullptr; }));
  EXPECT_TRUE(EventsUntil([&] { return Pane(board) == u"list"_s; })) << Pane(board).toStdString();
}

TEST_F(ProgramReportsAccountTest, AReportWindowAskedForAgainIsTheOpenOneAndAClosedOneIsMadeAnew) {
  const ProgramNetworkTo network(Services());
  const Strings& texts = AppShell::InterfaceStrings();
  const QString title = texts.get_Item(u"featureRequest.window.title"_s);
  Start();
  shell->OnAction(u"suggestFeature"_s);
  QCoreApplication::processEvents();
  shell->OnAction(u"suggestFeature"_s);
  QCoreApplication::processEvents();
  ASSERT_EQ(ShownWindows(title).size(), 1);
  ShownWindows(title)[0]->close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ShownWindows(title).size(), 0);
  shell->OnAction(u"suggestFeature"_s);
  QCoreApplication::processEvents();
  ASSERT_EQ(ShownWindows(title).size(), 1);
  QQuickWindow* window = ShownWindows(title)[0];
  DrawnNamed(window->contentItem(), u"feedback.text"_s)->setProperty("text", u"More themes"_s);
  Click(DrawnNamed(window->contentItem(), u"feedback.send"_s));
  EXPECT_TRUE(EventsUntil([&] {
    return DrawnNamed(window->contentItem(), u"feedback.status"_s)->property("text").toString() == texts.get_Item(u"featureRequest.sent"_s);
  }));
  // The bug report window and the board, asked for twice, are one window each.
  for (const char* action : {"newBugReport", "myReports"}) {
    SCOPED_TRACE(action);
    shell->OnMenuAction(QString::fromLatin1(action));
    QCoreApplication::processEvents();
    const auto once = QGuiApplication::topLevelWindows().size();
    shell->OnMenuAction(QString::fromLatin1(action));
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), once);
  }
}

TEST_F(ProgramReportsAccountTest, TheBugReportWindowOpenWhileSigningInShowsItsForm) {
  const ProgramNetworkTo network(Services());
  const Strings& texts = AppShell::InterfaceStrings();
  Start();
  shell->OnMenuAction(u"newBugReport"_s);
  QCoreApplication::processEvents();
  const auto windows = ShownWindows(texts.get_Item(u"bugReport.form.title"_s));
  ASSERT_EQ(windows.size(), 1);
  const auto shown = [bug = windows[0]](const QString& name) {
    QQuickItem* item = DrawnNamed(bug->contentItem(), name);
    return item != nullptr && item->isVisible();
  };
  ASSERT_TRUE(shown(u"SignedOutView"_s));
  features.Windows->OpenSignIn();
  LoginWindow* login = features.Looks.SignIn();
  ASSERT_NE(login, nullptr);
  login->Element(u"Email"_s)->setProperty("text", u"ann@example.com"_s);
  login->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
  Session();
  Click(login->Element(u"Enter"_s));
  EXPECT_TRUE(EventsUntil([&] { return shown(u"FormView"_s) && !shown(u"SignedOutView"_s); }));
}

}  // namespace program_reports_account_test
