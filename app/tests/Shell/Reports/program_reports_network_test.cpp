// The program's report windows as its start wires them, over the program's own senders to the
// maker's report and bug-hunt services: a bug report with a screenshot goes out whole and its
// number leads to its page on the board; a refusal, no network or a cut answer is told in the
// window, the draft stays for another try and nothing is said to be sent. A feature request, and
// the board's list of the user's reports, read from the service.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkCookie>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <optional>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"

namespace program_reports_network_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& MakersServices() {
  static LocalHttpsServer server;
  return server;
}

class ProgramReportsNetworkTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    earlier = MakersServices().Requests().size();
    AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
    const QString host = CoreBridge::NetworkEndpoint(u"bugReport"_s).Host;
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(host);
    session.setPath(u"/"_s);
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    SessionCookieStore::get_Shared().get_Cookies()->insertCookie(session);
  }
  void TearDown() override {
    Stop();
    MakersServices().Route({});
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    ProgramOnDesk::TearDown();
  }

  static QQuickWindow* ShownWindow(const QString& title) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && window->title() == title) return quick;
    }
    return nullptr;
  }
  static QString TextOf(QQuickWindow* window, const QString& name) {
    QQuickItem* item = DrawnNamed(window->contentItem(), name);
    return item == nullptr ? u"<none>"_s : item->property("text").toString();
  }
  static bool Visible(QQuickWindow* window, const QString& name) {
    QQuickItem* item = DrawnNamed(window->contentItem(), name);
    return item != nullptr && item->isVisible();
  }
  static QByteArray Png() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  QList<LocalHttpsServer::Request> ReportsSent() const {
    QList<LocalHttpsServer::Request> sent;
    for (const LocalHttpsServer::Request& request : MakersServices().Requests().mid(earlier)) {
      if (request.Path.endsWith("/api/bug-reporter/app-reports")) sent.append(request);
    }
    return sent;
  }

  qsizetype earlier = 0;  // the requests of the tests before this one
};

TEST_F(ProgramReportsNetworkTest, ABugReportWithAScreenshotIsSentWholeAndAFailedSendKeepsTheDraft) {
  const ProgramNetworkTo network(MakersServices());
  const Strings& texts = AppShell::InterfaceStrings();
  std::optional<Answer> report;
  MakersServices().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/api/bug-reporter/app-reports")) return report;
    if (request.Path.endsWith("/api/bug-hunt/me")) return Answer{.Body = R"({"nickname":"Ann","points":12,"unread":0})"};
    if (request.Path.endsWith("/api/bug-hunt/reports")) return Answer{.Body = R"({"reports":[]})"};
    if (request.Path.endsWith("/api/bug-hunt/reports/42")) {
      return Answer{.Body = R"({"number":42,"title":"History stays empty","kind":"bug","status":"new"})"};
    }
    return Answer{.Status = 404};
  });
  const Answer accepted{.Status = 201, .Body = R"({"huntNumber":42})"};
  struct Case {
    const char* name;
    std::optional<Answer> answer;  // none: the machine is offline
    QString told;                  // empty: accepted at once
  };
  const std::vector<Case> cases = {
      {"the service fails", Answer{.Status = 500}, texts.get_Item(u"bugReport.error.unavailable"_s)},
      {"too many reports", Answer{.Status = 429}, texts.get_Item(u"bugReport.error.tryLater"_s)},
      {"offline", std::nullopt, texts.get_Item(u"bugReport.error.offline"_s)},
      {"an answer cut in its status line", Answer{.Raw = "HTTP/1.1 20"}, texts.get_Item(u"bugReport.error.offline"_s)},
      {"an answer cut before its status line", Answer{.Raw = "\r\n"}, texts.get_Item(u"bugReport.error.offline"_s)},
      {"an answer cut in its headers", Answer{.Raw = "HTTP/1.1 201 Created\r\n"}, texts.get_Item(u"bugReport.error.offline"_s)},
      {"accepted", accepted, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report = c.answer;
    // The program's senders take their transport when they are made, so an offline machine is
    // one the program starts on.
    std::optional<ProgramNetworkTo> offline;
    if (!c.answer) offline.emplace(ProgramNetworkTo::Nowhere());
    Start();
    shell->OnMenuAction(u"newBugReport"_s);
    QCoreApplication::processEvents();
    QQuickWindow* window = ShownWindow(texts.get_Item(u"bugReport.form.title"_s));
    ASSERT_NE(window, nullptr);
    QQuickItem* surface = DrawnWithSignal(window->contentItem(), "sendClicked()");
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "contextEdited", Q_ARG(QString, u"Opened the history"_s)));
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "problemEdited", Q_ARG(QString, u"It stayed empty"_s)));
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "expectedEdited", Q_ARG(QString, u"My dictations"_s)));
    QQuickItem* picker = DrawnWithSignal(window->contentItem(), "imageDropped(QVariant)");
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "imageDropped", Q_ARG(QVariant, QVariant(Png()))));
    ASSERT_TRUE(EventsUntil([&] { return DrawnNamed(window->contentItem(), u"ScreenshotOpen.0"_s) != nullptr; }));
    const qsizetype before = ReportsSent().size();

    Click(DrawnNamed(window->contentItem(), u"bugReport.send"_s));
    if (!c.told.isEmpty()) {
      EXPECT_TRUE(EventsUntil([&] { return TextOf(window, u"Status"_s) == c.told; })) << TextOf(window, u"Status"_s).toStdString();
      EXPECT_EQ(ReportsSent().size(), before + (c.answer ? 1 : 0)) << "one press, one report on the wire";
      EXPECT_FALSE(Visible(window, u"AcceptedView"_s)) << "nothing is said to be sent";
      EXPECT_EQ(DrawnNamed(window->contentItem(), u"bugReport.context"_s)->property("value").toString(), u"Opened the history"_s);
      EXPECT_NE(DrawnNamed(window->contentItem(), u"ScreenshotOpen.0"_s), nullptr) << "the screenshot stays";
      EXPECT_TRUE(DrawnNamed(window->contentItem(), u"bugReport.send"_s)->isEnabled()) << "another try is offered";
      if (!c.answer) {
        // A closed window keeps no draft, so what was told promises none.
        window->close();
        shell->OnMenuAction(u"newBugReport"_s);
        QCoreApplication::processEvents();
        QQuickWindow* again = ShownWindow(texts.get_Item(u"bugReport.form.title"_s));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(DrawnNamed(again->contentItem(), u"bugReport.context"_s)->property("value").toString(), QString());
        EXPECT_FALSE(c.told.contains(u"kept"_s)) << c.told.toStdString();
        Stop();
        continue;
      }
      report = accepted;  // the next try, with the draft the failure left
      Click(DrawnNamed(window->contentItem(), u"bugReport.send"_s));
    }
    ASSERT_TRUE(EventsUntil([&] { return Visible(window, u"AcceptedView"_s); })) << TextOf(window, u"Status"_s).toStdString();
    EXPECT_EQ(TextOf(window, u"AcceptedText"_s), texts.get_Item(u"bugReport.form.acceptedNumber"_s).replace(u"{0}"_s, u"42"_s));
    const QByteArray body = ReportsSent().constLast().Body;
    for (const QByteArray& part : {QByteArray("Opened the history"), QByteArray("It stayed empty"),
                                   QByteArray("My dictations"), QByteArray("\x89PNG\r\n\x1a\n")}) {
      EXPECT_TRUE(body.contains(part)) << part.toStdString();
    }
    // The accepted report's number leads to its page on the board.
    Click(DrawnNamed(window->contentItem(), u"bugReport.openReports"_s));
    QCoreApplication::processEvents();
    QQuickWindow* board = ShownWindow(texts.get_Item(u"reports.window.title"_s));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(EventsUntil([&] { return TextOf(board, u"ReportHeading"_s).contains(u"History stays empty"_s); }))
        << TextOf(board, u"ReportHeading"_s).toStdString();
    Stop();
  }
}

// What the service answered is told by its status, whatever its body: an accepted report whose
// body breaks off or overflows is sent (a retry would send it twice), an answered redirect is a
// service that cannot take it, and a session it no longer knows ends the sign-in and offers it.
TEST_F(ProgramReportsNetworkTest, ABugReportTheServiceAnsweredIsToldByTheAnswersStatusWhateverItsBody) {
  const ProgramNetworkTo network(MakersServices());
  const Strings& texts = AppShell::InterfaceStrings();
  Answer report;
  MakersServices().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/api/bug-reporter/app-reports")) return report;
    return Answer{.Status = 404};
  });
  enum class Told { Sent, Unavailable, SignedOut };
  struct Case {
    const char* name;
    Answer answer;
    Told told;
  };
  const std::vector<Case> cases = {
      {"accepted, its body cut", Answer{.Status = 201, .Body = R"({"huntNumber":42})", .CutAfter = 5}, Told::Sent},
      {"accepted, its body beyond any answer's size", Answer{.Status = 201, .Body = QByteArray(3 << 20, ' ')}, Told::Sent},
      {"a 302", Answer{.Status = 302}, Told::Unavailable},
      {"a 307", Answer{.Status = 307}, Told::Unavailable},
      {"a session the service no longer knows", Answer{.Status = 401}, Told::SignedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report = c.answer;
    Start();
    shell->OnMenuAction(u"newBugReport"_s);
    QCoreApplication::processEvents();
    QQuickWindow* window = ShownWindow(texts.get_Item(u"bugReport.form.title"_s));
    ASSERT_NE(window, nullptr);
    QQuickItem* surface = DrawnWithSignal(window->contentItem(), "sendClicked()");
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "contextEdited", Q_ARG(QString, u"Opened the history"_s)));
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "problemEdited", Q_ARG(QString, u"It stayed empty"_s)));
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "expectedEdited", Q_ARG(QString, u"My dictations"_s)));
    const qsizetype before = ReportsSent().size();
    Click(DrawnNamed(window->contentItem(), u"bugReport.send"_s));
    switch (c.told) {
      case Told::Sent:
        EXPECT_TRUE(EventsUntil([&] { return Visible(window, u"AcceptedView"_s); })) << TextOf(window, u"Status"_s).toStdString();
        EXPECT_EQ(TextOf(window, u"AcceptedText"_s), texts.get_Item(u"bugReport.sent"_s));
        break;
      case Told::Unavailable:
        EXPECT_TRUE(EventsUntil([&] { return TextOf(window, u"Status"_s) == texts.get_Item(u"bugReport.error.unavailable"_s); }))
            << TextOf(window, u"Status"_s).toStdString();
        EXPECT_TRUE(DrawnNamed(window->contentItem(), u"bugReport.send"_s)->isEnabled()) << "another try is offered";
        break;
      case Told::SignedOut:
        EXPECT_TRUE(EventsUntil([&] { return Visible(window, u"bugReport.signIn"_s); })) << TextOf(window, u"Status"_s).toStdString();
        EXPECT_FALSE(Visible(window, u"FormView"_s)) << "no Send is offered on an ended session";
        break;
    }
    EXPECT_EQ(ReportsSent().size(), before + 1);
    window->close();
    Stop();
  }
}

// The board lists the user's reports read from the bug-hunt service; a board the service cannot
// give is told with a retry, and no report is listed.
TEST_F(ProgramReportsNetworkTest, TheBoardListsTheUsersReportsFromTheServiceAndTellsOneItCannotRead) {
  const ProgramNetworkTo network(MakersServices());
  const Strings& texts = AppShell::InterfaceStrings();
  struct Case {
    const char* name;
    std::optional<Answer> me;  // none: the machine is offline
    QString told;              // empty: the list is shown
  };
  const std::vector<Case> cases = {
      {"the service fails", Answer{.Status = 503, .Body = "{}"}, texts.get_Item(u"hunt.error.unknown"_s)},
      {"offline", std::nullopt, texts.get_Item(u"bugReport.error.offline"_s)},
      {"the user's reports", Answer{.Body = R"({"nickname":"Ann","points":12,"unread":0})"}, QString()},
  };
  std::optional<Answer> me;
  MakersServices().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/api/bug-hunt/me")) return me;
    if (request.Path.contains("/api/bug-hunt/reports")) {
      return Answer{.Body = R"({"reports":[{"number":7,"title":"Freezes on start","kind":"bug","status":"needInfo"}]})"};
    }
    return Answer{.Status = 404};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me = c.me;
    std::optional<ProgramNetworkTo> offline;
    if (!c.me) offline.emplace(ProgramNetworkTo::Nowhere());
    Start();
    shell->OnMenuAction(u"myReports"_s);
    QCoreApplication::processEvents();
    QQuickWindow* board = ShownWindow(texts.get_Item(u"reports.window.title"_s));
    ASSERT_NE(board, nullptr);
    QQuickItem* surface = DrawnNamed(board->contentItem(), u"Surface"_s);
    ASSERT_NE(surface, nullptr);
    const QString pane = c.told.isEmpty() ? u"list"_s : u"failed"_s;
    EXPECT_TRUE(EventsUntil([&] { return surface->property("pane").toString() == pane; }))
        << surface->property("pane").toString().toStdString();
    QQuickItem* row = DrawnNamed(board->contentItem(), u"reports.row.7"_s);
    if (c.told.isEmpty()) {
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->isVisible());
    } else {
      EXPECT_EQ(surface->property("failureText").toString(), c.told)
          << surface->property("failureText").toString().toStdString();
      EXPECT_TRUE(Visible(board, u"reports.retry"_s));
      EXPECT_TRUE(row == nullptr || !row->isVisible()) << "no report is listed";
    }
    board->close();
    Stop();
  }
}

// A feature request goes out through the report sender, once a press; a refusal or a cut answer is
// told and the text stays in the box for another try, the accepted one empties it and says so.
TEST_F(ProgramReportsNetworkTest, AFeatureRequestIsSentAndARefusedOneKeepsItsText) {
  const ProgramNetworkTo network(MakersServices());
  const Strings& texts = AppShell::InterfaceStrings();
  Answer report{.Status = 503};
  MakersServices().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/api/bug-reporter/app-reports")) return report;
    return Answer{.Status = 404};
  });
  Start();
  shell->OnAction(u"suggestFeature"_s);
  QCoreApplication::processEvents();
  QQuickWindow* window = ShownWindow(texts.get_Item(u"featureRequest.window.title"_s));
  ASSERT_NE(window, nullptr);
  QQuickItem* box = DrawnNamed(window->contentItem(), u"feedback.text"_s);
  ASSERT_NE(box, nullptr);
  box->setProperty("text", u"A dark theme for the history"_s);

  Click(DrawnNamed(window->contentItem(), u"feedback.send"_s));
  EXPECT_TRUE(EventsUntil([&] { return TextOf(window, u"feedback.status"_s) == texts.get_Item(u"bugReport.error.unavailable"_s); }))
      << TextOf(window, u"feedback.status"_s).toStdString();
  EXPECT_EQ(box->property("text").toString(), u"A dark theme for the history"_s) << "the text stays";
  ASSERT_EQ(ReportsSent().size(), 1);

  // An answer cut in its status line is one failure: the request is not sent again under it.
  report = Answer{.Raw = "HTTP/1.1 20"};
  Click(DrawnNamed(window->contentItem(), u"feedback.send"_s));
  EXPECT_TRUE(EventsUntil([&] { return TextOf(window, u"feedback.status"_s) == texts.get_Item(u"bugReport.error.offline"_s); }))
      << TextOf(window, u"feedback.status"_s).toStdString();
  EXPECT_EQ(box->property("text").toString(), u"A dark theme for the history"_s) << "the text stays";
  ASSERT_EQ(ReportsSent().size(), 2) << "one press, one request";

  report = Answer{.Status = 201, .Body = "{}"};
  Click(DrawnNamed(window->contentItem(), u"feedback.send"_s));
  EXPECT_TRUE(EventsUntil([&] { return TextOf(window, u"feedback.status"_s) == texts.get_Item(u"featureRequest.sent"_s); }))
      << TextOf(window, u"feedback.status"_s).toStdString();
  EXPECT_EQ(box->property("text").toString(), QString());
  ASSERT_EQ(ReportsSent().size(), 3);
  const QByteArray body = ReportsSent().constLast().Body;
  EXPECT_TRUE(body.contains("A dark theme for the history")) << body.toStdString();
  EXPECT_TRUE(body.contains("\"feature\"")) << body.toStdString();
}

}  // namespace program_reports_network_test
