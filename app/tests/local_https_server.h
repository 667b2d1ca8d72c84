#pragma once

// A small HTTPS server of the tests' own, on 127.0.0.1 with a throw-away certificate made when it
// starts. It serves scripted answers (status, body, Range, a cut or a stall part-way) on a thread
// of its own and records what it was asked. Nothing leaves the machine.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QEventLoop>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

class LocalHttpsServer {
 public:
  struct Answer {
    int Status = 200;
    QByteArray Body;
    bool HonoursRange = true;
    qint64 CutAfter = -1;    // close the connection after this many body bytes
    qint64 StallAfter = -1;  // stop sending after this many body bytes, keeping the connection
    // With StallAfter: the stall lasts while this holds true, then the rest goes and the connection closes.
    std::shared_ptr<std::atomic<bool>> HeldWhile;
    QList<QPair<QByteArray, QByteArray>> Headers;
    bool Silent = false;  // take the request and never answer
    QByteArray Raw;       // when set, sent as it stands instead of a made answer, then the connection closes
  };
  struct Request {
    QByteArray Method;
    QByteArray Path;
    QMap<QByteArray, QByteArray> Headers;  // names in lower case
    QByteArray Body;
  };

  // Makes the certificate and makes this process's TLS clients trust it.
  LocalHttpsServer() {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    const QString key = folder_.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder_.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), certificate});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) throw std::runtime_error("openssl req failed");
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(QSslCertificate::fromPath(certificate).value(0));
    server.setPrivateKey(QSslKey(ReadAll(key), QSsl::Ec));
    auto client = QSslConfiguration::defaultConfiguration();
    client.addCaCertificate(server.localCertificate());
    QSslConfiguration::setDefaultConfiguration(client);

    std::promise<void> listening;
    thread_ = std::thread([this, server, &listening] {
      QEventLoop loop;
      server_ = new QSslServer();
      server_->setSslConfiguration(server);
      QObject::connect(server_, &QTcpServer::pendingConnectionAvailable, server_, [this] { Accept(); });
      server_->listen(QHostAddress::LocalHost);
      port_ = server_->serverPort();
      dispatcher_ = QAbstractEventDispatcher::instance();
      listening.set_value();
      while (!stopping_) loop.processEvents(QEventLoop::WaitForMoreEvents);
      delete server_;
    });
    listening.get_future().wait();
  }

  // Joins the thread whole: a QThread's wait returns before the thread's own thread-local clean-up
  // has run, which then raced the TLS library's clean-up when the process ended. The stop needs no
  // posted event, which no longer arrives once the application object is gone.
  ~LocalHttpsServer() {
    stopping_ = true;
    dispatcher_->wakeUp();
    thread_.join();
  }

  QString Url(const QString& path = QStringLiteral("/model.bin")) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path);
  }

  // Answers given in order; the last one repeats.
  void Serve(std::deque<Answer> answers) {
    std::lock_guard guard(lock_);
    answers_ = std::move(answers);
  }
  // Answers chosen by the request itself, before the queue's; none lets the queue answer. For
  // clients that send several requests at once, whose order of arrival is not fixed.
  void Route(std::function<std::optional<Answer>(const Request&)> route) {
    std::lock_guard guard(lock_);
    route_ = std::move(route);
  }
  QList<Request> Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
  }

 private:
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void Accept() {
    while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) {
      auto received = std::make_shared<QByteArray>();
      QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
      const auto read = [this, socket, received] {
        received->append(socket->readAll());
        const auto end = received->indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request = Parse(received->left(end));
        const qsizetype length = request.Headers.value("content-length").toLongLong();
        if (received->size() < end + 4 + length) return;
        request.Body = received->mid(end + 4, length);
        Respond(socket, request);
        received->clear();
      };
      QObject::connect(socket, &QSslSocket::readyRead, socket, read);
      if (socket->bytesAvailable() > 0) read();
    }
  }

  static Request Parse(const QByteArray& head) {
    Request request;
    const auto lines = head.split('\n');
    const auto first = lines.value(0).trimmed().split(' ');
    request.Method = first.value(0);
    request.Path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const auto colon = lines[i].indexOf(':');
      if (colon > 0) request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return request;
  }

  void Respond(QSslSocket* socket, const Request& request) {
    Answer answer;
    answer.Status = 404;  // when nothing is queued
    {
      std::lock_guard guard(lock_);
      requests_.append(request);
      if (const std::optional<Answer> routed = route_ ? route_(request) : std::nullopt) {
        answer = *routed;
      } else {
        if (!answers_.empty()) answer = answers_.front();
        if (answers_.size() > 1) answers_.pop_front();
      }
    }
    if (answer.Silent) return;
    if (!answer.Raw.isEmpty()) {
      socket->write(answer.Raw);
      socket->disconnectFromHost();
      return;
    }
    int status = answer.Status;
    QByteArray body = answer.Body;
    QByteArray extra;
    const QByteArray range = request.Headers.value("range");
    if (status == 200 && answer.HonoursRange && range.startsWith("bytes=") && range.endsWith('-')) {
      const qint64 from = range.mid(6, range.size() - 7).toLongLong();
      extra = "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(body.size() - 1) + '/' +
              QByteArray::number(body.size()) + "\r\n";
      body = body.mid(from);
      status = 206;
    }
    for (const auto& [name, value] : answer.Headers) extra += name + ": " + value + "\r\n";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n" + extra + "\r\n");
    auto limit = std::make_shared<qint64>(body.size());
    if (answer.CutAfter >= 0) *limit = std::min(*limit, answer.CutAfter);
    if (answer.StallAfter >= 0) *limit = std::min(*limit, answer.StallAfter);
    auto close = std::make_shared<bool>(answer.StallAfter < 0);
    // The body goes out a slice at a time as the socket drains, so a large body is never copied
    // into the socket's buffer whole.
    auto sent = std::make_shared<qint64>(0);
    auto more = [socket, body, limit, close, sent] {
      while (*sent < *limit && socket->encryptedBytesToWrite() + socket->bytesToWrite() < (1 << 20)) {
        const auto slice = std::min<qint64>(*limit - *sent, 256 * 1024);
        socket->write(body.constData() + *sent, slice);
        *sent += slice;
      }
      if (*sent == *limit && *close) socket->disconnectFromHost();
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
    more();
    if (answer.HeldWhile && answer.StallAfter >= 0) {
      auto* watch = new QTimer(socket);
      QObject::connect(watch, &QTimer::timeout, socket, [watch, held = answer.HeldWhile, limit, close, more, size = body.size()] {
        if (*held) return;
        watch->stop();
        *limit = size;
        *close = true;
        more();
      });
      watch->start(20);
    }
  }

  QTemporaryDir folder_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  QAbstractEventDispatcher* dispatcher_ = nullptr;
  QSslServer* server_ = nullptr;
  quint16 port_ = 0;
  mutable std::mutex lock_;
  std::deque<Answer> answers_;
  std::function<std::optional<Answer>(const Request&)> route_;
  QList<Request> requests_;
};

// Sends every request, whatever host and port it names, to the local server, so that addresses
// of the default port and of the program's own hosts reach it too.
class ToLocalServer : public QNetworkAccessManager {
 public:
  explicit ToLocalServer(int port) : port_(port) {}

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* body) override {
    QNetworkRequest local = request;
    QUrl url = request.url();
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port_);
    local.setUrl(url);
    return QNetworkAccessManager::createRequest(op, local, body);
  }

 private:
  int port_;
};
