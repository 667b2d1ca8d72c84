#pragma once

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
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

// A file that this thread cannot open for as long as the value lives: without permissions, and for
// root without the capabilities that pass over them (held per thread, so only this one's).
class UnreadableFile {
 public:
  explicit UnreadableFile(QString path) : path_(std::move(path)), permissions_(QFile::permissions(path_)) {
    QFile::setPermissions(path_, QFileDevice::Permissions());
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, lowered);
  }
  ~UnreadableFile() {
    syscall(SYS_capset, &header_, saved_);
    QFile::setPermissions(path_, permissions_);
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  const QString path_;
  const QFileDevice::Permissions permissions_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// A test over a temporary folder of its own, removed afterwards.
class InTemporaryFolder : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

 private:
  QTemporaryDir folder_;
};
