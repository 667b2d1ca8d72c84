#pragma once

#include <QtQml/QQmlNetworkAccessManagerFactory>

// The network access of the program's QML engines: every request for anything but the program's
// own images (made in memory as "data:" addresses, or shipped as "qrc:") fails at once, before
// anything leaves the machine. Whatever a server says reaches the windows as text, and a window
// never fetches what such a text names (an image in markup).
class RefusedNetworkAccess : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override;
};
