#pragma once

#include <QtCore/QUrl>

#include <memory>

#include "Foundation/Network/PelkoHttp.h"
#include "local_https_server.h"

// The program's sender with every request admitted and sent to the local server, whatever host
// the core's endpoints name; the session cookies are the given store's, else the process's.
inline std::shared_ptr<PelkoHttp> SenderTo(const LocalHttpsServer& server, SessionCookieStore* cookies = nullptr) {
  class Admitted : public PelkoHttp::IAdmission {
   public:
    CoreBridge::NetworkAdmissionRecord MayGo(const QString&) override { return {QStringLiteral("allowed"), true}; }
  };
  const int port = QUrl(server.Url()).port();
  return std::make_shared<PelkoHttp>(std::make_shared<Admitted>(), cookies,
                                     [port](std::shared_ptr<CookieContainer> cookies, bool follow) {
                                       return std::make_shared<HttpHandler>(std::move(cookies), follow,
                                                                            std::make_unique<ToLocalServer>(port));
                                     });
}
