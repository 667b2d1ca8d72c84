#include "Shell/SingleInstance.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QThread>
#include <QtNetwork/QLocalSocket>

#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/RuntimeFolder.h"
#include "Shell/InstanceSocket.h"

namespace {

// A message is one short line; anything longer is not ours.
constexpr qint64 MessageLimit = 64;
// A copy that has just claimed may not listen yet: a later launch keeps trying this long.
constexpr int ConnectMs = 2000;
constexpr int ConnectRetryMs = 50;
// A copy that has just made its lock file writes what it is into it at once; a file that still
// says nothing after this long is no lock.
constexpr int LockInfoWaitMs = 500;

QString FileStem(const QString& name) {
  QString stem = name;
  if (stem.startsWith(QStringLiteral("Local\\"))) stem = stem.mid(6);
  const RuntimeFolder::Choice folder = RuntimeFolder::Choose();
  if (folder.Path.isEmpty()) {
    throw std::runtime_error((QStringLiteral("pelkovox: no private runtime folder: ") + folder.Problem).toStdString());
  }
  return folder.Path + QLatin1Char('/') + stem;
}

[[noreturn]] void Refuse(const QString& path, const QString& what) {
  throw std::runtime_error(
      QStringLiteral("pelkovox: the single-instance lock %1 %2; nothing started.").arg(path, what).toStdString());
}

// Whether the lock that `lock` failed to take is a running copy's: a file whose owner it names.
bool HeldByACopy(QLockFile& lock, const QString& path) {
  const QFileInfo facts(path);
  if (facts.isSymLink() || facts.isDir() || (facts.exists() && !facts.isFile())) Refuse(path, QStringLiteral("is not a file"));
  QDeadlineTimer deadline(LockInfoWaitMs);
  while (true) {
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application)) return true;
    // The copy that held it has just let go: the next try may take it.
    if (!QFileInfo::exists(path)) return false;
    if (deadline.hasExpired()) break;
    QThread::msleep(ConnectRetryMs);
  }
  if (!facts.isReadable()) Refuse(path, QStringLiteral("cannot be read"));
  Refuse(path, QStringLiteral("is not a lock of this program (remove it and start again)"));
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
  const QString path = LockPath(name);
  auto lock = std::make_unique<QLockFile>(path);
  // Only a lock whose process has ended is stale, however old it is.
  lock->setStaleLockTime(0);
  int waitMs = static_cast<int>(waitForRelease.count());
  while (!lock->tryLock(waitMs)) {
    if (lock->error() == QLockFile::PermissionError) Refuse(path, QStringLiteral("cannot be made (permission denied)"));
    if (lock->error() != QLockFile::LockFailedError) Refuse(path, QStringLiteral("cannot be made"));
    if (HeldByACopy(*lock, path)) {
      Signal(name, link);
      return nullptr;
    }
    waitMs = 0;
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
  server_ = std::make_unique<InstanceSocket>([this](QLocalSocket& socket) { Read(socket); });
  if (const QString failure = server_->Listen(SocketPath(name_)); !failure.isEmpty()) {
    AppLog::Note(QStringLiteral("единственный экземпляр: не слушаем — ") + failure);
  }
}

void SingleInstance::Read(QLocalSocket& socket) {
  if (!socket.canReadLine()) {
    if (socket.bytesAvailable() > MessageLimit) socket.abort();
    return;
  }
  std::optional<Message> message = Parse(socket.readLine(MessageLimit));
  socket.disconnectFromServer();
  if (!message) return;
  if (message->show) {
    if (onShow_) onShow_();
  } else if (message->link > 0 && onLink_) {
    onLink_(message->link);
  }
}

void SingleInstance::Dispose() {
  server_.reset();
  if (lock_) {
    lock_->unlock();
    lock_.reset();
  }
}
