#include "Shell/SingleInstance.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include "Foundation/AppLog.h"

namespace {

// A message is one short line; anything longer is not ours.
constexpr qint64 MessageLimit = 64;
// A copy that has just claimed may not listen yet: a later launch keeps trying this long.
constexpr int ConnectMs = 2000;
constexpr int ConnectRetryMs = 50;

QString FileStem(const QString& name) {
  QString stem = name;
  if (stem.startsWith(QStringLiteral("Local\\"))) stem = stem.mid(6);
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + stem;
}

// "show", or "link " and a 64-bit number; anything else is none.
struct Message {
  bool show = false;
  std::int64_t link = 0;
};

std::optional<Message> Parse(const QByteArray& line) {
  QByteArray text = line.trimmed();
  if (text == "show") return Message{true, 0};
  if (!text.startsWith("link ")) return std::nullopt;
  bool ok = false;
  qlonglong number = text.mid(5).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return Message{false, number};
}

}  // namespace

const QString SingleInstance::DefaultName = QStringLiteral("Local\\com.pelkovox.pelkovox");

QString SingleInstance::LockPath(const QString& name) { return FileStem(name) + QStringLiteral(".lock"); }

QString SingleInstance::SocketPath(const QString& name) { return FileStem(name) + QStringLiteral(".link"); }

SingleInstance::SingleInstance(QString name, std::unique_ptr<QLockFile> lock)
    : name_(std::move(name)), lock_(std::move(lock)) {}

SingleInstance::~SingleInstance() { Dispose(); }

std::unique_ptr<SingleInstance> SingleInstance::Claim(const QString& name, std::optional<std::int64_t> link,
                                                      std::chrono::milliseconds waitForRelease) {
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  auto lock = std::make_unique<QLockFile>(LockPath(name));
  // Only a lock whose process has ended is stale, however old it is.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(static_cast<int>(waitForRelease.count()))) {
    Signal(name, link);
    return nullptr;
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(name, std::move(lock)));
}

void SingleInstance::Signal(const QString& name, std::optional<std::int64_t> link) {
  QByteArray message = link ? "link " + QByteArray::number(static_cast<qlonglong>(*link)) + "\n" : QByteArray("show\n");
  QDeadlineTimer deadline(ConnectMs);
  QLocalSocket socket;
  while (true) {
    socket.connectToServer(SocketPath(name));
    if (socket.waitForConnected(ConnectRetryMs)) break;
    if (deadline.hasExpired()) return;
    socket.abort();
    QThread::msleep(ConnectRetryMs);
  }
  socket.write(message);
  socket.waitForBytesWritten(ConnectMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(ConnectMs);
}

void SingleInstance::StartListening(std::function<void()> onShow, std::function<void(std::int64_t)> onLink) {
  if (!lock_ || server_) return;
  onShow_ = std::move(onShow);
  onLink_ = std::move(onLink);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { Accept(); });
  // A socket file left by a copy that ended without cleaning up would refuse the listen; the claim
  // makes sure no running copy owns it.
  QLocalServer::removeServer(SocketPath(name_));
  if (!server_->listen(SocketPath(name_))) {
    AppLog::Note(QStringLiteral("единственный экземпляр: не слушаем — ") + server_->errorString());
  }
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void SingleInstance::Read(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > MessageLimit) socket->abort();
    return;
  }
  std::optional<Message> message = Parse(socket->readLine(MessageLimit));
  socket->disconnectFromServer();
  if (!message) return;
  if (message->show) {
    if (onShow_) onShow_();
  } else if (message->link > 0 && onLink_) {
    onLink_(message->link);
  }
}

void SingleInstance::Dispose() {
  if (server_) {
    server_->close();
    server_.reset();
  }
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}
