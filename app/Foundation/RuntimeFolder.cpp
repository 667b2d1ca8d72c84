/*
 * Picks a private runtime folder: the environment's own when it passes the privacy check,
 * otherwise one in the temporary folder that is created, tightened and put through the same check.
 * Settle also publishes the choice in the environment, so it has to run before anything that reads
 * the variable.
 */
#include "Foundation/RuntimeFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr mode_t PrivateMode = S_IRWXU;

QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The fallback folder, made when missing; a folder of somebody else's there is never taken.
RuntimeFolder::Choice OwnFolder() {
  const QString path = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::geteuid());
  const QByteArray name = QFile::encodeName(path);
  // An existing entry is no failure yet: it may be this user's folder from an earlier run, and the
  // checks below decide.
  if (::mkdir(name.constData(), PrivateMode) != 0 && errno != EEXIST) {
    return {QString(), QStringLiteral("the runtime folder %1 cannot be made: %2").arg(path, Reason())};
  }
  struct stat facts{};
  // The mode is corrected only on a real folder of this user. The result of chmod is not needed,
  // since IsPrivate looks at the folder again.
  if (::lstat(name.constData(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() &&
      (facts.st_mode & 07777) != PrivateMode) {
    ::chmod(name.constData(), PrivateMode);
  }
  if (!RuntimeFolder::IsPrivate(path)) {
    return {QString(), QStringLiteral("the runtime folder %1 is not a private folder of this user").arg(path)};
  }
  return {path, QString()};
}

}  // namespace

bool RuntimeFolder::IsPrivate(const QString& path) {
  struct stat facts{};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &facts) != 0) return false;
  // The mask includes the set-id and sticky bits, so 01700 is refused as well as 0755.
  return S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() && (facts.st_mode & 07777) == PrivateMode;
}

RuntimeFolder::Choice RuntimeFolder::Choose() {
  const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (given.isEmpty()) return OwnFolder();
  if (IsPrivate(given)) return {given, QString()};
  Choice own = OwnFolder();
  const QString passedOver = QStringLiteral("XDG_RUNTIME_DIR (%1) is not a private folder of this user").arg(given);
  // A problem is reported even when the fallback worked, so callers must test Path, not Problem,
  // for success.
  own.Problem = own.Problem.isEmpty() ? passedOver + QStringLiteral("; using %1 instead").arg(own.Path)
                                      : passedOver + QStringLiteral(", and ") + own.Problem;
  return own;
}

RuntimeFolder::Choice RuntimeFolder::Settle() {
  Choice choice = Choose();
  // Without a folder the variable stays as it was.
  if (!choice.Path.isEmpty()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(choice.Path));
  return choice;
}
