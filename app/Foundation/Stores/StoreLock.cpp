#include "Foundation/Stores/StoreLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "Foundation/Stores/StoreFile.h"

namespace {

// How often a taken lock is tried again while it is waited for.
constexpr std::chrono::milliseconds RetryEvery{10};

// The locks found held past the wait, until one of them is taken again. A writer tries such a lock
// once instead of waiting for it again, so that a run of writes (a meeting's end, the program's
// exit) is held up by one wait in all rather than one for each.
std::mutex stuckLock;
std::set<QString> stuck;

bool Stuck(const QString& lock) {
  const std::lock_guard guard(stuckLock);
  return stuck.count(lock) != 0;
}

void SetStuck(const QString& lock, bool held) {
  const std::lock_guard guard(stuckLock);
  if (held) stuck.insert(lock);
  else stuck.erase(lock);
}

[[noreturn]] void Fail(const QString& lock, int error) {
  const StoreFailure kind = error == EACCES || error == EPERM ? StoreFailure::Access : StoreFailure::Io;
  throw StoreException(kind, lock.toStdString() + ": " + std::strerror(error));
}

int OpenedForLocking(const QByteArray& native) {
  // A lock is taken on any descriptor, so a lock file that may not be written (a read-only file
  // from a restored backup) still locks.
  return open(native.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The lock file, opened; a folder, a link or anything else that is no regular file is set aside
// first, and so is a file that cannot be opened at all (another user's), so that one such thing
// left at the path does not stop every later write.
int Opened(const QString& lock) {
  QDir().mkpath(QFileInfo(lock).absolutePath());
  const QByteArray native = QFile::encodeName(lock);
  struct stat seen {};
  if (lstat(native.constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
    StoreFile::SetAsideBroken(lock, QStringLiteral("не обычный файл"));
  }
  int descriptor = OpenedForLocking(native);
  int error = errno;
  if (descriptor < 0 && error == EACCES && lstat(native.constData(), &seen) == 0 && S_ISREG(seen.st_mode)) {
    StoreFile::SetAsideBroken(lock, QStringLiteral("не открывается"));
    descriptor = OpenedForLocking(native);
    error = errno;
  }
  if (descriptor < 0) Fail(lock, error);
  return descriptor;
}

// A lock taken on a descriptor of its own, so that threads of one process exclude each other too.
// It is tried without blocking until it is free or the wait is over.
int Locked(const QString& lock) {
  const int descriptor = Opened(lock);
  const std::chrono::milliseconds wait = Stuck(lock) ? std::chrono::milliseconds(0) : StoreLock::MaximumWait;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    const bool taken = error == EWOULDBLOCK;
    if (taken && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(RetryEvery);
      continue;
    }
    close(descriptor);
    if (!taken) Fail(lock, error);
    SetStuck(lock, true);
    throw StoreBusyException(StoreFailure::Io, lock.toStdString() + ": занят другим писателем дольше " +
                                               std::to_string(StoreLock::MaximumWait.count() / 1000) + " с");
  }
  SetStuck(lock, false);
  return descriptor;
}

}  // namespace

StoreLock::StoreLock(const QString& path) : descriptor_(Locked(path + QStringLiteral(".lock"))) {}

StoreLock::~StoreLock() { close(descriptor_); }
