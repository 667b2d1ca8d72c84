/*
 * Checks which screenshot addresses may be fetched and when a fetch gives bytes. The first test
 * asks the address rule alone, without a network. The second sends requests to a local HTTPS
 * server, with a client whose cookie store holds a live session, and looks at both the result and
 * the headers that arrived. A refused size, a failed status and a broken transfer all give an
 * empty optional, so callers can't tell them apart.
 */
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkCookie>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Translation/local_sender.h"
#include "Web/HuntImageFetch.h"
#include "Windows/DpapiSecretStore.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

QString HuntHost() { return CoreBridge::NetworkEndpoint(QStringLiteral("huntMe")).Host; }

TEST(HuntImageFetch, OnlyHttpsAddressesWithoutUserInformationAreFetched) {
  const QString host = HuntHost();
  struct Case {
    QString address;
    bool allowed;
  };
  // The host doesn't matter, so another site is allowed; the scheme and the absence of user
  // information do. An address without a scheme is refused too.
  const Case cases[] = {
      {QStringLiteral("https://") + host + QStringLiteral("/shots/1.png"), true},
      {QStringLiteral("http://") + host + QStringLiteral("/shots/1.png"), false},
      {QStringLiteral("https://user:secret@") + host + QStringLiteral("/shots/1.png"), false},
      {QStringLiteral("https://elsewhere.example/shots/1.png"), true},
      {QStringLiteral("/shots/1.png"), false},
      {QStringLiteral("file:///etc/passwd"), false},
  };
  for (const Case& one : cases) EXPECT_EQ(HuntImageFetch::Allowed(QUrl(one.address)), one.allowed) << one.address.toStdString();
}

TEST(HuntImageFetch, AnAnswerOverTheSizeCapOrNotASuccessGivesNothing) {
  LocalHttpsServer server;
  // The bug hunt needs a live session, though a screenshot's request never carries it.
  QTemporaryDir folder;
  SessionCookieStore cookies(std::make_unique<DpapiSecretStore>(folder.path()),
                             QUrl(QStringLiteral("https://") + HuntHost()));
  QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
  session.setDomain(HuntHost());
  session.setPath(QStringLiteral("/"));
  session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
  cookies.get_Cookies()->insertCookie(session);
  // The test's client sends to the local server's own address: a cookie there would go with any
  // request that carries the account's cookies.
  QNetworkCookie local = session;
  local.setDomain(QStringLiteral("127.0.0.1"));
  cookies.get_Cookies()->insertCookie(local);
  const auto http = SenderTo(server, &cookies);
  // A missing constant would read as 0, and the assertion below stops the test before it compares
  // against a meaningless limit.
  const qint64 limit = CoreBridge::BugReportConstants().value("screenshotMaxBytes", std::int64_t{0});
  ASSERT_GT(limit, 0);
  const QUrl address(QStringLiteral("https://") + HuntHost() + QStringLiteral("/shots/1.png"));
  const QByteArray atLimit(static_cast<qsizetype>(limit), 'x');
  // The limit itself is still allowed, and a single byte more gives nothing.
  server.Serve({{.Body = atLimit}});
  EXPECT_EQ(Await(HuntImageFetch::FetchAsync(*http, address, {})), atLimit);
  ASSERT_FALSE(server.Requests().isEmpty());
  // Checked after a fetch that succeeded, so the missing header belongs to a request that really
  // arrived.
  EXPECT_FALSE(server.Requests().back().Headers.contains("cookie"));
  server.Serve({{.Body = atLimit + 'x'}});
  EXPECT_EQ(Await(HuntImageFetch::FetchAsync(*http, address, {})), std::nullopt);
  server.Serve({{.Status = 404, .Body = "missing"}});
  EXPECT_EQ(Await(HuntImageFetch::FetchAsync(*http, address, {})), std::nullopt);
  // The transfer breaks off before the body is complete; the bytes that did arrive must not be
  // passed on as an image.
  server.Serve({{.Body = "abc", .CutAfter = 1}});
  EXPECT_EQ(Await(HuntImageFetch::FetchAsync(*http, address, {})), std::nullopt);
  http->Dispose();
}

}  // namespace
