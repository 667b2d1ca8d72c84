/*
 * Listens on a Unix socket and passes callers' data to a handler without blocking the event loop.
 * The notifier calls Accept, which drains the queue and gives each descriptor to Adopt. When all
 * places are taken or accepting fails, the notifier is switched off; a connection that ends or the
 * retry timer switches it on again through Resume.
 */
#include "Shell/InstanceSocket.h"

#include <QtCore/QFile>
#include <QtNetwork/QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Foundation/AppLog.h"

namespace {

constexpr int Backlog = 32;

// Reads errno, so it has to run before any other call that could overwrite it.
QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

InstanceSocket::InstanceSocket(Heard heard) : heard_(std::move(heard)) {
  retry_.setSingleShot(true);
  retry_.setInterval(RetryAfter);
  // Resume comes first because Accept may switch the notifier off again; in the other order that
  // decision would be undone.
  connect(&retry_, &QTimer::timeout, this, [this] {
    Resume();
    Accept();
  });
}

InstanceSocket::~InstanceSocket() {
  // The notifier goes before the descriptor it watches is closed.
  notifier_.reset();
  for (QLocalSocket* connection : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
    // Disconnected first, so that deleting a socket does not run the handlers below on an object
    // being destroyed.
    disconnect(connection, nullptr, this, nullptr);
    delete connection;
  }
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  ::unlink(QFile::encodeName(path_).constData());
}

QString InstanceSocket::Listen(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte is kept for the terminating zero: with Linux's 108-byte field, a name of 107 bytes
  // fits and one of 108 is refused.
  if (static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) {
    return QStringLiteral("the socket path %1 is too long").arg(path);
  }
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  // Non-blocking, as Accept loops until the queue is empty and would otherwise stall the event
  // loop there.
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return Reason();
  // A socket file left by a copy that ended without cleaning up; the claim makes sure no running
  // copy owns it.
  ::unlink(name.constData());
  // Permissions are narrowed before listen, so no caller can connect while they are still wider.
  if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, Backlog) != 0) {
    const QString failure = Reason();
    ::close(descriptor);
    return failure;
  }
  descriptor_ = descriptor;
  path_ = path;
  notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
  return {};
}

void InstanceSocket::Accept() {
  while (connections_ < MaxConnections) {
    const int connection = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection >= 0) {
      // Ends the spell of shortage, so the next one is logged again.
      starving_ = false;
      Adopt(connection);
      continue;
    }
    // Only this attempt failed; the next caller may already be waiting.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    // Out of descriptors, or another shortage that passes: the socket stays, the caller waits in
    // the queue, and accepting starts again shortly.
    if (!starving_) AppLog::Note(QStringLiteral("единственный экземпляр: не принять соединение — ") + Reason());
    starving_ = true;
    // A waiting caller keeps the socket readable, so an enabled notifier would fire over and over
    // until the retry.
    notifier_->setEnabled(false);
    retry_.start();
    return;
  }
  // Full: later callers wait in the queue until a connection ends.
  notifier_->setEnabled(false);
}

// Takes over the descriptor: the socket object owns it, or it is closed here when refused. Only an
// adopted connection is counted, which matches the decrement on disconnect.
void InstanceSocket::Adopt(int descriptor) {
  auto* connection = new QLocalSocket(this);
  if (!connection->setSocketDescriptor(descriptor)) {
    ::close(descriptor);
    delete connection;
    return;
  }
  ++connections_;
  // However it ends, a connection lives at most `IdleLimit`.
  QTimer::singleShot(IdleLimit, connection, &QLocalSocket::abort);
  connect(connection, &QLocalSocket::readyRead, this, [this, connection] { heard_(*connection); });
  connect(connection, &QLocalSocket::disconnected, this, [this, connection] {
    --connections_;
    connection->deleteLater();
    // With eight connections open, the end of one leaves seven and lets the next caller in. During
    // a shortage the retry timer does this instead.
    if (!starving_) Resume();
  });
}

void InstanceSocket::Resume() {
  if (notifier_) notifier_->setEnabled(true);
}
