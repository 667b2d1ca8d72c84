#include "Foundation/Stores/FileStamp.h"

#include <QtCore/QFile>

#include <ctime>

namespace {

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

// A change within this time of a read may share the file's times with what was read.
constexpr std::int64_t UnsettledNanoseconds = 2'000'000'000;

}  // namespace

FileStamp StampOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_mode, status.st_size, Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

std::optional<FileStamp> StampAt(const QString& path) {
  struct stat status {};
  if (stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return StampOf(status);
}

bool Settled(const FileStamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now) - stamp.Modified > UnsettledNanoseconds;
}
