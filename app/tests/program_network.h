#pragma once

#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>

#include <memory>

#include "Foundation/Network/NetworkTransport.h"
#include "local_https_server.h"

// For the scope's life every request the program makes, whatever host its address names, goes to
// one local port: the program's own senders, consents, address guards and bodies run as they ship,
// only the wire ends here. Scopes nest; each gives back the routing it found.
class ProgramNetworkTo {
 public:
  explicit ProgramNetworkTo(int port)
      : before_(NetworkTransport::Route([port] { return std::make_unique<ToLocalServer>(port); })) {}
  explicit ProgramNetworkTo(const LocalHttpsServer& server) : ProgramNetworkTo(QUrl(server.Url()).port()) {}
  ~ProgramNetworkTo() { NetworkTransport::Route(std::move(before_)); }
  ProgramNetworkTo(const ProgramNetworkTo&) = delete;
  ProgramNetworkTo& operator=(const ProgramNetworkTo&) = delete;

  // A local port where nothing listens: the program's requests there fail at once, as offline.
  static int Nowhere() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
  }

 private:
  NetworkTransport::Factory before_;
};
