#pragma once

// The machine with no way out: every request of this process goes through a proxy on a local
// port where nothing listens, so it fails at once. Nothing leaves the machine.

#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QTcpServer>

class NoWayOut {
 public:
  NoWayOut() : before_(QNetworkProxy::applicationProxy()) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 closed = probe.serverPort();
    probe.close();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), closed));
  }
  ~NoWayOut() { QNetworkProxy::setApplicationProxy(before_); }
  NoWayOut(const NoWayOut&) = delete;
  NoWayOut& operator=(const NoWayOut&) = delete;

 private:
  QNetworkProxy before_;
};
