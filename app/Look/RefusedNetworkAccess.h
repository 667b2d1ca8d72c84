#pragma once

#include <QtQml/QQmlNetworkAccessManagerFactory>

// The network access of the program's QML engines: every request fails at once, before anything
// leaves the machine. The windows draw only the program's own resources; whatever a server says
// reaches them as text, and a window never fetches what such a text names (an image in markup).
class RefusedNetworkAccess : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override;
};
