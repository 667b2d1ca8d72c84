#include "Foundation/Stores/StoreFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "Foundation/AppLog.h"
#include "Foundation/JsonReader.h"
#include "Foundation/Stores/FileStamp.h"

namespace {

std::filesystem::path Native(const QString& path) { return std::filesystem::path(path.toStdString()); }

StoreFailure KindOf(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ? StoreFailure::Access
                                                                                             : StoreFailure::Io;
}

[[noreturn]] void Fail(const QFile& file) {
  const StoreFailure kind = file.error() == QFileDevice::PermissionsError ? StoreFailure::Access : StoreFailure::Io;
  throw StoreException(kind, (file.fileName() + QStringLiteral(": ") + file.errorString()).toStdString());
}

void CreateFolderOf(const QString& path) {
  const std::filesystem::path folder = Native(path).parent_path();
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw StoreException(KindOf(error), folder.string() + ": " + error.message());
}

// Writes and flushes to the disk, so that a move that follows never publishes a partial file.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(file);
  if (file.write(bytes) != bytes.size() || !file.flush() || fsync(file.handle()) != 0) Fail(file);
  file.close();
}

// Makes a rename in the folder durable. A file system that cannot sync a folder loses nothing
// the rename did not already publish, so a refusal is no failure of the write.
void SyncFolderOf(const QString& path) {
  const int folder = open(QFileInfo(path).absolutePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

void MoveOver(const QString& temporary, const QString& path) {
  std::error_code error;
  std::filesystem::rename(Native(temporary), Native(path), error);
  if (error) throw StoreException(KindOf(error), path.toStdString() + ": " + error.message());
  SyncFolderOf(path);
}

// The temporary files of this process's writes still under way, which a sweep leaves alone.
std::mutex temporariesLock;
std::set<QString> temporariesInUse;

// Whether the process of this id has ended; another process's write may still be under way.
bool Ended(qint64 process) { return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH; }

// A temporary name beside the file: `base`, the writing process's id, a name of this write, `ending`.
QRegularExpression TemporaryNames(const QString& base, const QString& ending) {
  return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QFileInfo(base).fileName()) +
                            QStringLiteral("\\.([0-9]+)-[0-9a-f]{32}") + QRegularExpression::escape(ending) +
                            QStringLiteral("$"));
}

// Removes what killed or failed writes left behind: the temporary files of `base` that no write of
// this process uses and no other running process may be writing.
void SweepStaleTemporaries(const QString& base, const QString& ending) {
  const QRegularExpression names = TemporaryNames(base, ending);
  const QDir folder = QFileInfo(base).absoluteDir();
  const qint64 own = getpid();
  const std::lock_guard guard(temporariesLock);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch match = names.match(name);
    if (!match.hasMatch()) continue;
    const qint64 writer = match.captured(1).toLongLong();
    const QString stale = folder.filePath(name);
    if (writer == own ? temporariesInUse.count(stale) == 0 : Ended(writer)) QFile::remove(stale);
  }
}

// A new temporary name of this process and this write, marked in use until the write is over.
// Writers in other processes, or on other threads, never share one.
class Temporary {
 public:
  Temporary(const QString& base, const QString& ending)
      : path_(QFileInfo(base).absoluteFilePath() + QLatin1Char('.') + QString::number(getpid()) + QLatin1Char('-') +
              QUuid::createUuid().toString(QUuid::Id128) + ending) {
    const std::lock_guard guard(temporariesLock);
    temporariesInUse.insert(path_);
  }
  ~Temporary() {
    QFile::remove(path_);  // only still there when the write failed
    const std::lock_guard guard(temporariesLock);
    temporariesInUse.erase(path_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  const QString& Path() const { return path_; }

 private:
  const QString path_;
};

// What a read found at a path: its text, or why it is damaged when setting it aside failed.
struct Remembered {
  FileStamp At;
  QString Text;
  QString Damage;
  QString SetAsideAs;
};

std::mutex rememberedLock;
std::map<QString, Remembered> remembered;

std::optional<Remembered> RememberedAt(const QString& path, const FileStamp& stamp) {
  const std::lock_guard guard(rememberedLock);
  const auto found = remembered.find(path);
  if (found == remembered.end() || !(found->second.At == stamp)) return std::nullopt;
  return found->second;
}

void Remember(const QString& path, Remembered what) {
  const std::lock_guard guard(rememberedLock);
  if (Settled(what.At)) remembered.insert_or_assign(path, std::move(what));
  else remembered.erase(path);
}

void Forget(const QString& path) {
  const std::lock_guard guard(rememberedLock);
  remembered.erase(path);
}

// Writes `text` through a new temporary file of `base` and `ending` moved over the file.
QString TooLarge() { return QStringLiteral("больше %1 МиБ").arg(StoreFile::MaximumBytes / (1024 * 1024)); }

// Where a store's file is kept: a link to a regular file of this user leads there, so a file kept
// elsewhere behind a link is read and written in its place. Anything else stands as it is, and the
// read refuses what is no regular file.
QString ThroughLink(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat seen {};
  if (lstat(native.constData(), &seen) != 0 || !S_ISLNK(seen.st_mode)) return path;
  char* real = realpath(native.constData(), nullptr);
  if (real == nullptr) return path;
  const QString target = QFile::decodeName(real);
  std::free(real);
  struct stat at {};
  const bool usersFile = lstat(QFile::encodeName(target).constData(), &at) == 0 && S_ISREG(at.st_mode) &&
                         at.st_uid == geteuid();
  return usersFile ? target : path;
}

// A text larger than a read takes is refused before anything is touched: the old file stays, and
// what the program writes it can always read back. Answers the written file's stamp as it stood
// before it was moved into place.
std::optional<FileStamp> WriteThroughTemporary(const QString& link, const QString& given, const QString& ending,
                                               const QString& text) {
  const QString path = ThroughLink(link);
  const QString base = path == link || !given.startsWith(link) ? given : path + given.mid(link.size());
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() > StoreFile::MaximumBytes) {
    throw StoreException(StoreFailure::Io, QFileInfo(path).fileName().toStdString() + ": не записан, " + TooLarge().toStdString());
  }
  Forget(path);
  CreateFolderOf(path);
  const Temporary temporary(base, ending);
  SweepStaleTemporaries(base, ending);
  WriteFile(temporary.Path(), bytes);
  const std::optional<FileStamp> written = StampAt(temporary.Path());
  MoveOver(temporary.Path(), path);
  return written;
}

// Moves the earlier set-aside copies one number up, ".broken" to ".broken.1" and so on; the
// oldest kept is replaced. A copy that cannot move stops the shift, so that none is replaced.
void ShiftEarlierCopies(const QString& broken) {
  const auto numbered = [&broken](int number) {
    return number == 0 ? broken : broken + QLatin1Char('.') + QString::number(number);
  };
  for (int number = StoreFile::EarlierBrokenCopies; number > 0; --number) {
    std::error_code error;
    const std::filesystem::path from = Native(numbered(number - 1));
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) continue;
    std::filesystem::rename(from, Native(numbered(number)), error);
    if (error) return;
  }
}

[[noreturn]] void FailWith(const QString& path, int error) {
  const StoreFailure kind = error == EACCES || error == EPERM ? StoreFailure::Access : StoreFailure::Io;
  throw StoreException(kind, path.toStdString() + ": " + std::strerror(error));
}

// Sets the damaged file aside and fails as Damaged. When it cannot be moved, the damage is kept
// with the file's stamp, so that further reads fail at once without noting it again.
[[noreturn]] void Refuse(const QString& path, const QString& reason, StoreFile::Noting noting) {
  const QString setAsideAs = StoreFile::SetAsideBroken(path, reason, noting);
  struct stat status {};
  if (lstat(QFile::encodeName(path).constData(), &status) == 0) {
    Remember(path, {StampOf(status), QString(), reason, setAsideAs});
  }
  throw StoreException(QFileInfo(path).fileName().toStdString() + ": " + reason.toStdString(), setAsideAs);
}

// The JSON value of the text read from `path`; a text that does not parse makes the file damaged.
nlohmann::json JsonOf(const QString& path, const QString& text) {
  const std::string bytes = text.toStdString();
  nlohmann::json value = JsonReader::Parse(bytes);
  if (value.is_discarded()) {
    // Never the parser's message: it quotes the file.
    const QString reason = JsonReader::TooDeep(bytes) ? QString::fromUtf8(JsonReader::TooDeepReason) : QStringLiteral("не JSON");
    Refuse(path, reason, StoreFile::Noting::Logged);
  }
  return value;
}

// Reads at most one byte beyond the limit, so that a file grown since it was checked still ends.
std::optional<QByteArray> ReadAtMost(int descriptor, std::int64_t limit) {
  QByteArray bytes;
  char buffer[65536];
  while (bytes.size() <= limit) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, count);
  }
  return bytes;
}

// The key's value; none for absent or JSON null.
const nlohmann::json* Present(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] void Unreadable(StoreFailure kind, const char* key, const char* wanted) {
  throw StoreException(kind, std::string("«") + key + "»: " + wanted);
}

template <class T>
std::optional<T> Integer(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Present(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) Unreadable(StoreFailure::WrongKind, key, "не число");
  // A fraction, or an integer written with a decimal point or an exponent, is no integer here.
  if (value->is_number_float()) Unreadable(StoreFailure::UnfitNumber, key, "не целое число");
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      Unreadable(StoreFailure::UnfitNumber, key, "число вне допустимого");
    }
    return static_cast<T>(number);
  }
  const auto number = value->get<std::int64_t>();
  if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
    Unreadable(StoreFailure::UnfitNumber, key, "число вне допустимого");
  }
  return static_cast<T>(number);
}

}  // namespace

template <>
std::optional<QString> StoreFile::Read<QString>(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Present(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) Unreadable(StoreFailure::WrongKind, key, "не текст");
  return QString::fromStdString(value->get_ref<const std::string&>());
}

template <>
std::optional<bool> StoreFile::Read<bool>(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Present(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) Unreadable(StoreFailure::WrongKind, key, "не логическое значение");
  return value->get<bool>();
}

template <>
std::optional<std::int32_t> StoreFile::Read<std::int32_t>(const nlohmann::json& object, const char* key) {
  return Integer<std::int32_t>(object, key);
}

template <>
std::optional<std::int64_t> StoreFile::Read<std::int64_t>(const nlohmann::json& object, const char* key) {
  return Integer<std::int64_t>(object, key);
}

template <>
std::optional<double> StoreFile::Read<double>(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = Present(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) Unreadable(StoreFailure::WrongKind, key, "не число");
  return value->get<double>();
}

bool StoreFile::Exists(const QString& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(Native(path), error));
}

QString StoreFile::ReadText(const QString& given, Noting noting) {
  const QString path = ThroughLink(given);
  const QByteArray native = QFile::encodeName(path);
  struct stat seen {};
  if (lstat(native.constData(), &seen) != 0) FailWith(path, errno);
  if (const auto known = RememberedAt(path, StampOf(seen))) {
    if (known->Damage.isEmpty()) return known->Text;
    throw StoreException(QFileInfo(path).fileName().toStdString() + ": " + known->Damage.toStdString(), known->SetAsideAs);
  }
  const QString notAFile = QStringLiteral("не обычный файл");
  if (!S_ISREG(seen.st_mode)) Refuse(path, notAFile, noting);
  if (seen.st_size > MaximumBytes) Refuse(path, TooLarge(), noting);

  // Opened without following a link and without waiting for a writer, should the path have been
  // replaced since it was looked at.
  const int descriptor = open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ELOOP) Refuse(path, notAFile, noting);
    FailWith(path, errno);
  }
  struct stat opened {};
  const bool regular = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode);
  const std::optional<QByteArray> bytes = regular ? ReadAtMost(descriptor, MaximumBytes) : std::nullopt;
  const int readError = errno;
  struct stat after {};
  const bool unchanged = regular && fstat(descriptor, &after) == 0 && StampOf(after) == StampOf(opened);
  close(descriptor);
  if (!regular) Refuse(path, notAFile, noting);
  if (!bytes) FailWith(path, readError);
  if (bytes->size() > MaximumBytes) Refuse(path, TooLarge(), noting);

  const qsizetype mark = bytes->startsWith("\xEF\xBB\xBF") ? 3 : 0;
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = strict.decode(QByteArrayView(*bytes).sliced(mark));
  if (strict.hasError()) Refuse(path, QStringLiteral("не текст UTF-8"), noting);
  if (unchanged) Remember(path, {StampOf(opened), text, QString(), QString()});
  return text;
}

QString StoreFile::ReadJsonText(const QString& path) {
  QString text = ReadText(path);
  JsonOf(path, text);
  return text;
}

nlohmann::json StoreFile::ReadJson(const QString& path) { return JsonOf(path, ReadText(path)); }

nlohmann::json StoreFile::ReadObject(const QString& path) {
  nlohmann::json value = ReadJson(path);
  if (!value.is_object()) throw StoreException(StoreFailure::WrongKind, path.toStdString() + ": не объект JSON");
  return value;
}

void StoreFile::Write(const QString& path, const QString& text) {
  WriteThroughTemporary(path, path, QStringLiteral(".tmp"), text);
}

std::optional<FileStamp> StoreFile::WriteThrough(const QString& path, const QString& temporary, const QString& text) {
  return WriteThroughTemporary(path, temporary, QString(), text);
}

void StoreFile::Delete(const QString& path) {
  Forget(path);
  std::error_code error;
  std::filesystem::remove(Native(path), error);
  if (error) throw StoreException(KindOf(error), path.toStdString() + ": " + error.message());
}

void StoreFile::DeleteQuietly(const QString& path) {
  Forget(path);
  std::error_code ignored;
  std::filesystem::remove(Native(path), ignored);
}

QString StoreFile::SetAside(const QString& path) {
  Forget(path);
  const QString broken = path + QStringLiteral(".broken");
  std::error_code error;
  ShiftEarlierCopies(broken);
  if (std::filesystem::exists(std::filesystem::symlink_status(Native(broken), error))) {
    return QStringLiteral("(отставить не удалось: «%1» занят)").arg(QFileInfo(broken).fileName());
  }
  std::filesystem::rename(Native(path), Native(broken), error);
  if (error) return QStringLiteral("(отставить не удалось: ") + QString::fromStdString(error.message()) + QLatin1Char(')');
  return broken;
}

QString StoreFile::SetAsideBroken(const QString& path, const QString& reason, Noting noting) {
  const QString setAsideAs = SetAside(path);
  if (noting == Noting::Logged) {
    const QString name = QFileInfo(path).fileName();
    AppLog::Note(!setAsideAs.startsWith(QLatin1Char('('))
                     ? QStringLiteral("файл «%1» отставлен в «%1.broken»: %2").arg(name, reason)
                     : QStringLiteral("файл «%1» не читается (%2) %3").arg(name, reason, setAsideAs));
  }
  return setAsideAs;
}

QString StoreFailureKey(const std::exception& failure) {
  if (dynamic_cast<const StoreBusyException*>(&failure) != nullptr) return QStringLiteral("store.failure.busy");
  const auto* store = dynamic_cast<const StoreException*>(&failure);
  if (store == nullptr) return QStringLiteral("store.failure.other");
  switch (store->Kind()) {
    case StoreFailure::Access:
      return QStringLiteral("store.failure.access");
    case StoreFailure::Io:
      return QStringLiteral("store.failure.disk");
    default:
      return QStringLiteral("store.failure.other");
  }
}
