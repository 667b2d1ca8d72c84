#pragma once

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

// Small file helpers for tests over temporary folders.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Fills ".broken" and every numbered earlier copy of the store at `path` with a folder that holds
// something, so that no copy can move and the store's file cannot be set aside.
inline void BlockSetAside(const QString& path, int earlierCopies) {
  for (int number = 0; number <= earlierCopies; ++number) {
    const QString copy = path + QStringLiteral(".broken") + (number == 0 ? QString() : u'.' + QString::number(number));
    QFile::remove(copy);
    QDir().mkpath(copy + QStringLiteral("/occupied"));
  }
}

// While it lives, no file of this process grows past `bytes`, as on a disk that filled: a write
// beyond it fails (EFBIG) instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limited{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*previous_)(int);
};

// A runtime folder of the test's own, whatever the environment it runs in: the program's start
// empties its report folder there, and tests run side by side.
struct OwnRuntimeFolder {
  QTemporaryDir own;
  QByteArray shared = qgetenv("XDG_RUNTIME_DIR");
  OwnRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", own.path().toLocal8Bit()); }
  ~OwnRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", shared); }
};

// A path this thread is kept from as a user without the permissions would be, for as long as the
// value lives: `permissions` set on it and, for root, the capabilities that pass over them dropped
// (held per thread, so only this one's).
class WithoutAccess {
 public:
  WithoutAccess(QString path, QFileDevice::Permissions permissions, unsigned dropped)
      : path_(std::move(path)), permissions_(QFile::permissions(path_)) {
    QFile::setPermissions(path_, permissions);
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~dropped;
    syscall(SYS_capset, &header_, lowered);
  }
  ~WithoutAccess() {
    syscall(SYS_capset, &header_, saved_);
    QFile::setPermissions(path_, permissions_);
  }
  WithoutAccess(const WithoutAccess&) = delete;
  WithoutAccess& operator=(const WithoutAccess&) = delete;

 private:
  const QString path_;
  const QFileDevice::Permissions permissions_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// A file that this thread cannot open.
class UnreadableFile : public WithoutAccess {
 public:
  explicit UnreadableFile(QString path)
      : WithoutAccess(std::move(path), QFileDevice::Permissions(), (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH)) {}
};

// A folder this thread can read but not write in; files already in it can still be appended to.
class ReadOnlyFolder : public WithoutAccess {
 public:
  explicit ReadOnlyFolder(QString path)
      : WithoutAccess(std::move(path),
                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::ExeOther,
                      1u << CAP_DAC_OVERRIDE) {}
};

// Another process holding the store lock file at `lock`, as a writer stopped in the middle of its
// write would, until the value ends or, at the latest, `seconds` have passed.
class LockHeldElsewhere {
 public:
  LockHeldElsewhere(const QString& lock, int seconds) {
    const QByteArray native = QFile::encodeName(lock);
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child_ = fork();
    if (child_ == 0) {  // only calls that are safe in the child of a process with threads
      close(ready[0]);
      close(release[1]);
      const int descriptor = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      const char held = descriptor >= 0 && flock(descriptor, LOCK_EX) == 0 ? 1 : 0;
      if (write(ready[1], &held, 1) == 1 && held == 1) {
        pollfd released{release[0], POLLIN, 0};
        poll(&released, 1, seconds * 1000);
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char held = 0;
    held_ = child_ > 0 && read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
    release_ = release[1];
  }
  ~LockHeldElsewhere() {
    if (release_ >= 0) close(release_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
  bool Held() const { return held_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// A test over a temporary folder of its own, removed afterwards.
class InTemporaryFolder : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

 private:
  QTemporaryDir folder_;
};
