#include "CommandLine/ReportFile.h"

#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* OpenReportFile(const QString& path, int& error) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (file == nullptr) {
    error = errno;
    return nullptr;
  }
  // One line break, taken back from a file; a device that takes it and cannot be emptied shows an
  // empty first line.
  errno = 0;
  if (std::fputc('\n', file) == EOF || std::fflush(file) != 0) {
    error = errno != 0 ? errno : EIO;
    std::fclose(file);
    return nullptr;
  }
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && ftruncate(fileno(file), 0) == 0) std::rewind(file);
  return file;
}
