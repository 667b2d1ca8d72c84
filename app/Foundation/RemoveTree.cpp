#include "Foundation/RemoveTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

#include <cerrno>

bool RemoveTree(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return errno == ENOENT;
  if (!S_ISDIR(status.st_mode)) return QFile::remove(path);
  // Inside the folder, the walk removes links as entries and descends only into real folders.
  return QDir(path).removeRecursively();
}
