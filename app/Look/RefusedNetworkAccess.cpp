#include "Look/RefusedNetworkAccess.h"

#include <QtCore/QMetaObject>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace {

// A reply that has failed already; its signals come from the event loop, as a real reply's do.
class RefusedReply : public QNetworkReply {
 public:
  RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
      : QNetworkReply(parent) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly);
    setError(QNetworkReply::ContentAccessDenied, QStringLiteral("the windows fetch nothing from the network"));
    setFinished(true);
    QMetaObject::invokeMethod(
        this,
        [this] {
          Q_EMIT errorOccurred(error());
          Q_EMIT finished();
        },
        Qt::QueuedConnection);
  }
  void abort() override {}
  qint64 bytesAvailable() const override { return 0; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
};

class RefusingManager : public QNetworkAccessManager {
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

 protected:
  // Only the program's own images go through: those it made ("data:") and those it ships ("qrc:").
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoing) override {
    const QString scheme = request.url().scheme();
    if (operation == GetOperation && (scheme == QLatin1String("data") || scheme == QLatin1String("qrc"))) {
      return QNetworkAccessManager::createRequest(operation, request, outgoing);
    }
    return new RefusedReply(operation, request, this);
  }
};

}  // namespace

QNetworkAccessManager* RefusedNetworkAccess::create(QObject* parent) { return new RefusingManager(parent); }
