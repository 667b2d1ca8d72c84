/*
 * Base for tests that talk to the reports service: one local HTTPS server for the process, and a
 * cookie store, state file, clock and flags for each test. The constructor plants a session
 * cookie, and Session builds a client and a session over these members. Its lambdas read consent,
 * signedIn and now at each call, so a test can change them while the session lives, but the
 * session must not outlive the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkCookie>

#include <memory>

#include "Foundation/CoreBridge.h"
#include "Reports/ReportsSession.h"
#include "Translation/local_sender.h"
#include "Windows/DpapiSecretStore.h"
#include "local_https_server.h"

// The bug-hunt service of the tests and a reports session over it, signed in with consent unless
// a test says otherwise; waits are instant.
class ReportsFixture : public ::testing::Test {
 protected:
  using Answer = LocalHttpsServer::Answer;

  static LocalHttpsServer& Server() {
    static LocalHttpsServer server;
    return server;
  }

  // Notes how many requests earlier tests left on the shared server, so that Requests returns only
  // those of this test.
  ReportsFixture() : before_(Server().Requests().size()) {
    const QString host = CoreBridge::NetworkEndpoint(QStringLiteral("huntMe")).Host;
    cookies_ = std::make_unique<SessionCookieStore>(std::make_unique<DpapiSecretStore>(folder_.path()),
                                                    QUrl(QStringLiteral("https://") + host));
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    // The domain and the root path make the cookie match the service's addresses.
    session.setDomain(host);
    session.setPath(QStringLiteral("/"));
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    cookies_->get_Cookies()->insertCookie(session);
    store = std::make_shared<HuntStateStore>(folder_.filePath(QStringLiteral("hunt-state.json")));
  }

  std::unique_ptr<ReportsSession> Session(ReportsSession::SendReport send = {}) {
    auto client = std::make_shared<HuntClient>(SenderTo(Server(), cookies_.get()), [this] { return consent; });
    return std::make_unique<ReportsSession>(
        client, store, [this] { return consent; }, [this] { return signedIn; }, [this] { return now; },
        [] { return std::pair(QStringLiteral("1.2.3"), QStringLiteral("Desk 10")); }, std::move(send),
        [](std::chrono::milliseconds, CancellationToken token) -> QCoro::Task<void> {
          // The wait takes no time but still honours the token, so cancelled work stops here.
          token.ThrowIfCancellationRequested();
          co_return;
        });
  }

  static Answer Json(const char* body, int status = 200) { return {.Status = status, .Body = body}; }
  QList<LocalHttpsServer::Request> Requests() const { return Server().Requests().mid(before_); }

  bool consent = true;
  bool signedIn = true;
  std::int64_t now = 1800000000;
  std::shared_ptr<HuntStateStore> store;

 private:
  // Declared ahead of cookies_, whose secret store works in this folder, so the folder is made
  // first and removed after it.
  QTemporaryDir folder_;
  std::unique_ptr<SessionCookieStore> cookies_;
  qsizetype before_;
};
