#include "Foundation/Stores/MeetingRunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

MeetingRunLock::MeetingRunLock(QString path) : path_(std::move(path)) {
  QDir().mkpath(QFileInfo(path_).path());
  // Never through a link: the lock is a file of the program's own.
  descriptor_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor_ >= 0 && flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

MeetingRunLock::~MeetingRunLock() {
  if (descriptor_ < 0) return;
  QFile::remove(path_);
  ::close(descriptor_);
}

bool MeetingRunLock::Held(const QString& path) {
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);
  return held;
}
