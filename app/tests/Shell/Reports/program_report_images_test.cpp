// The screenshots of a report on the board, as the program's start wires the board: each is
// fetched through the board's own sender from the address the service gave, and only an https
// address without user information is ever asked for. An image that breaks off or outgrows the
// screenshot limit shows as no image; a board closed while an image is on its way ends cleanly.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkCookie>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"

namespace program_report_images_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& Services() {
  static LocalHttpsServer server;
  return server;
}

QByteArray Png() {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

const char* kReport = R"({"number":9,"title":"Shots","kind":"bug","status":"new","screenshots":[
  {"url":"https://shots.example/whole.png"},{"url":"http://shots.example/plain.png"},
  {"url":"https://ann:secret@shots.example/credentials.png"},{"url":"https://shots.example/cut.png"},
  {"url":"https://shots.example/huge.png"}]})";

const char* kHeldReport = R"({"number":10,"title":"Held","kind":"bug","status":"new","screenshots":[
  {"url":"https://shots.example/held.png"}]})";

class ProgramReportImagesTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    earlier = Services().Requests().size();
    AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
    // Signed in: the board shows a report only to its author's session.
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(CoreBridge::NetworkEndpoint(u"bugReport"_s).Host);
    session.setPath(u"/"_s);
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    SessionCookieStore::get_Shared().get_Cookies()->insertCookie(session);
    const qint64 limit = CoreBridge::BugReportConstants().value("screenshotMaxBytes", std::int64_t{0});
    Services().Route([limit](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
      if (request.Path.endsWith("/api/bug-hunt/me")) return Answer{.Body = R"({"nickname":"Ann","points":1,"unread":0})"};
      if (request.Path.endsWith("/read")) return Answer{.Status = 204};
      if (request.Path.contains("/api/bug-hunt/reports/9")) return Answer{.Body = kReport};
      if (request.Path.contains("/api/bug-hunt/reports/10")) return Answer{.Body = kHeldReport};
      if (request.Path.contains("/api/bug-hunt/reports")) return Answer{.Body = R"({"reports":[]})"};
      if (request.Path.endsWith("/whole.png")) return Answer{.Body = Png()};
      if (request.Path.endsWith("/cut.png")) return Answer{.Body = Png(), .CutAfter = 30};
      if (request.Path.endsWith("/huge.png")) return Answer{.Body = Png() + QByteArray(limit, '\0')};
      if (request.Path.endsWith("/held.png")) return Answer{.Silent = true};
      return Answer{.Status = 404};
    });
  }
  void TearDown() override {
    Stop();
    Services().Route({});
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    ProgramOnDesk::TearDown();
  }

  QQuickWindow* Board() const {
    const QString title = AppShell::InterfaceStrings().get_Item(u"reports.window.title"_s);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && window->title() == title) return quick;
    }
    return nullptr;
  }
  // The states of the report's screenshots as the board draws them.
  static QStringList Shots(QQuickWindow* board) {
    QStringList states;
    QQuickItem* surface = DrawnNamed(board->contentItem(), u"Surface"_s);
    if (surface == nullptr) return states;
    const QVariantList galleries = surface->property("galleries").toList();
    if (galleries.isEmpty()) return states;
    for (const QVariant& shot : galleries.first().toList()) states << shot.toMap().value(u"state"_s).toString();
    return states;
  }
  QList<QByteArray> ImagesAsked() const {
    QList<QByteArray> asked;
    for (const LocalHttpsServer::Request& request : Services().Requests().mid(earlier)) {
      if (request.Path.endsWith(".png")) asked.append(request.Path);
    }
    return asked;
  }

  qsizetype earlier = 0;
};

TEST_F(ProgramReportImagesTest, TheBoardShowsAWholeImageAndNoImageForAnythingElse) {
  const ProgramNetworkTo network(Services());
  Start();
  shell->OpenMyReports(9);
  QQuickWindow* board = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (board = Board()) != nullptr; }));
  const QStringList expected{u"ready"_s, u"failed"_s, u"failed"_s, u"failed"_s, u"failed"_s};
  EXPECT_TRUE(EventsUntil([&] { return Shots(board) == expected; })) << Shots(board).join(u',').toStdString();
  const QList<QByteArray> asked = ImagesAsked();
  EXPECT_TRUE(asked.contains("/whole.png")) << asked.join(' ').toStdString();
  for (const QByteArray& never : {QByteArray("/plain.png"), QByteArray("/credentials.png")}) {
    EXPECT_FALSE(asked.contains(never)) << never.toStdString() << " was asked for";
  }
}

TEST_F(ProgramReportImagesTest, ABoardClosedWhileAnImageIsOnItsWayEndsCleanly) {
  const ProgramNetworkTo network(Services());
  Start();
  shell->OpenMyReports(10);
  QQuickWindow* board = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (board = Board()) != nullptr; }));
  ASSERT_TRUE(EventsUntil([&] { return ImagesAsked().contains("/held.png"); })) << "the image is on its way";
  board->close();
  EXPECT_TRUE(EventsUntil([&] { return Board() == nullptr; }));
  // Opened again, the board is whole and asks for the image anew.
  shell->OpenMyReports(10);
  ASSERT_TRUE(EventsUntil([&] { return (board = Board()) != nullptr; }));
  EXPECT_TRUE(EventsUntil([&] { return ImagesAsked().count("/held.png") == 2; }));
  EXPECT_EQ(Shots(board), QStringList{u"loading"_s});
}

}  // namespace program_report_images_test
