#include "Foundation/Stores/StoreLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Foundation/Stores/StoreFile.h"

namespace {

[[noreturn]] void Fail(const QString& lock, int error) {
  const StoreFailure kind = error == EACCES || error == EPERM ? StoreFailure::Access : StoreFailure::Io;
  throw StoreException(kind, lock.toStdString() + ": " + std::strerror(error));
}

// A lock taken on a descriptor of its own, so that threads of one process exclude each other too.
int Locked(const QString& lock) {
  QDir().mkpath(QFileInfo(lock).absolutePath());
  const int descriptor = open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) Fail(lock, errno);
  while (flock(descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    close(descriptor);
    Fail(lock, error);
  }
  return descriptor;
}

}  // namespace

StoreLock::StoreLock(const QString& path) : descriptor_(Locked(path + QStringLiteral(".lock"))) {}

StoreLock::~StoreLock() { close(descriptor_); }
