#include "Windows/DpapiSecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Foundation/AppFolders.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/Dpapi.h"

namespace {

QString Secret(const QString& key) {
  return QStringLiteral("секрет «%1»").arg(key);
}

QString ErrnoText() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

std::filesystem::path Native(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

// Writes the whole blob to a new file only the user can read, flushed to disk before it replaces
// anything. The file is made here and now: one left by an interrupted write is removed first (a
// link as a link), and whatever appears there meanwhile fails the write. Throws std::system_error.
void WriteNewFile(const std::filesystem::path& path, const QByteArray& blob) {
  ::unlink(path.c_str());
  int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) throw std::system_error(errno, std::generic_category());
  qsizetype written = 0;
  while (written < blob.size()) {
    ssize_t step = ::write(file, blob.constData() + written, static_cast<size_t>(blob.size() - written));
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) {
      int error = errno;
      ::close(file);
      throw std::system_error(error, std::generic_category());
    }
    written += step;
  }
  int error = ::fsync(file) == 0 ? 0 : errno;
  if (::close(file) != 0 && error == 0) error = errno;
  if (error != 0) throw std::system_error(error, std::generic_category());
}

}  // namespace

DpapiSecretStore::DpapiSecretStore(QString folder) : folder_(std::move(folder)) {}

std::unique_ptr<DpapiSecretStore> DpapiSecretStore::OfUser() {
  return std::make_unique<DpapiSecretStore>(AppFolders::InRoot(QStringLiteral("secrets")));
}

bool DpapiSecretStore::IsAllowedInKey(QChar c) {
  char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-';
}

QString DpapiSecretStore::PathFor(const QString& key) const {
  if (key.isEmpty()) throw std::invalid_argument("key");
  for (QChar c : key) {
    if (!IsAllowedInKey(c)) {
      throw std::invalid_argument(
          QStringLiteral("key: ключ «%1» не годится: по контракту это короткий опознаватель из латиницы, цифр и дефиса")
              .arg(key)
              .toStdString());
    }
  }
  return folder_ + QLatin1Char('/') + key + QStringLiteral(".dpapi");
}

QByteArray DpapiSecretStore::Protect(const QByteArray& bytes, const QString& key) {
  return Dpapi::Protect(bytes, Secret(key));
}

QByteArray DpapiSecretStore::Unprotect(const QByteArray& bytes, const QString& key) {
  return Dpapi::Unprotect(bytes, Secret(key));
}

std::optional<QByteArray> DpapiSecretStore::Read(const QString& key) const {
  QString path = PathFor(key);
  // Looked at before it is opened: a pipe would wait for a writer for ever, and a link to a device
  // would be read without end. The store writes only regular files of its own.
  struct stat facts {};
  if (::lstat(QFile::encodeName(path).constData(), &facts) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не читается: ") + ErrnoText());
  }
  if (!S_ISREG(facts.st_mode)) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не обычный файл — запись испорчена"));
  }
  if (facts.st_size > MaximumBytes) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" слишком велик — запись испорчена"));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не читается: ") + file.errorString());
  }
  QByteArray blob = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не читается: ") + file.errorString());
  }
  if (blob.isEmpty()) throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" пуст — запись испорчена"));
  return Unprotect(blob, key);
}

void DpapiSecretStore::Write(const QByteArray& value, const QString& key) const {
  if (value.isNull()) throw std::invalid_argument("value");
  // The key is checked before anything is protected or written.
  std::filesystem::path path = Native(PathFor(key));
  QByteArray blob = Protect(value, key);
  if (blob.size() > MaximumBytes) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не записался: больше ") +
                                          QString::number(MaximumBytes) + QStringLiteral(" байт"));
  }
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  try {
    std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::is_directory(folder)) {
      std::filesystem::create_directories(folder);
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    WriteNewFile(temporary, blob);
    std::filesystem::rename(temporary, path);
  } catch (const std::exception& failure) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не записался: ") +
                                          QString::fromLocal8Bit(failure.what()));
  }
}

void DpapiSecretStore::Remove(const QString& key) const {
  std::filesystem::path path = Native(PathFor(key));
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
    throw SystemFailureException::Refused(Secret(key) + QStringLiteral(" не удаляется: ") + ErrnoText());
  }
}
