/*
 * Reads whole files, checks JSON values by type and replaces files in one step. A write makes the
 * folder, fills and syncs a temporary file, renames it over the target and then syncs the folder;
 * the rename comes only after the first sync, so readers meet the old text or the new one. Write
 * registers a temporary name of its own in a set shared by the whole process, while WriteThrough
 * uses the caller's. Failures become a StoreException whose kind callers can branch on, except in
 * the calls that answer quietly.
 */
#include "Foundation/StoreFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>

namespace {

std::filesystem::path Native(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Both POSIX refusals, EACCES and EPERM, count as Access; a missing path, a full disk and the rest
// are Io.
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
  // A bare file name such as "a.json" has no parent part, so there is no folder to make.
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw StoreException(KindOf(error), folder.string() + ": " + error.message());
}

// Writes and flushes to the disk, so that a move that follows never publishes a partial file.
void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(file);
  const QByteArray bytes = text.toUtf8();
  // The order matters: flush hands Qt's buffer to the kernel, and only then can fsync push it to
  // the disk. A short write fails too.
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
  // This replaces an existing target in one step, but only within one file system, so the
  // temporary file has to lie on the same one as the target.
  std::filesystem::rename(Native(temporary), Native(path), error);
  if (error) throw StoreException(KindOf(error), path.toStdString() + ": " + error.message());
  SyncFolderOf(path);
}

// The temporary files of this process's writes still under way, which a sweep leaves alone.
std::mutex temporariesLock;
std::set<QString> temporariesInUse;

// Removes the temporary files of the store at `path` that no write of this process is using: what
// killed or failed writes left behind.
void SweepStaleTemporaries(const QString& path) {
  const QFileInfo file(path);
  // For "a.json" this matches "a.json.", 32 hexadecimal digits and ".tmp", the form Temporary
  // builds, and passes over "a.json.new" and the temporary files of "b.json".
  const QRegularExpression ownTemporary(QStringLiteral("^") + QRegularExpression::escape(file.fileName()) +
                                        QStringLiteral("\\.[0-9a-f]{32}\\.tmp$"));
  const QDir folder = file.absoluteDir();
  // Held across listing and removal. Temporary registers a name before its file is created, so a
  // file that Write is still filling is found in the set.
  const std::lock_guard guard(temporariesLock);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!ownTemporary.match(name).hasMatch()) continue;
    const QString stale = folder.filePath(name);
    if (temporariesInUse.count(stale) == 0) QFile::remove(stale);
  }
}

// A new temporary name beside the file, marked in use until the write is over.
class Temporary {
 public:
  // The path is made absolute so that the entry equals the one the sweep builds from the absolute
  // folder; a relative entry would not be found, and the file could be removed in the middle of
  // its write.
  explicit Temporary(const QString& path)
      : path_(QFileInfo(path).absoluteFilePath() + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) +
              QStringLiteral(".tmp")) {
    const std::lock_guard guard(temporariesLock);
    temporariesInUse.insert(path_);
  }
  // Removes the file before releasing the name, so the name stays registered for as long as the
  // file can exist.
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

// The key's value; none for absent or JSON null.
const nlohmann::json* Present(const nlohmann::json& object, const char* key) {
  // The pointer handed back looks into `object`, so it lasts only while that object lives
  // unchanged.
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] void Unreadable(StoreFailure kind, const char* key, const char* wanted) {
  throw StoreException(kind, std::string("«") + key + "»: " + wanted);
}

// The JSON parser keeps non-negative integers as unsigned and negative ones as signed, so each
// form is checked against its own limit before the cast. For std::int32_t, 2147483647 passes,
// 2147483648 fails at the first check and -2147483649 at the second.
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
  // An integer is accepted as well, so 3 reads as 3.0.
  if (!value->is_number()) Unreadable(StoreFailure::WrongKind, key, "не число");
  return value->get<double>();
}

// A folder gives false, and so does a check that itself fails, since the error goes into a local
// that is not looked at.
bool StoreFile::Exists(const QString& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(Native(path), error);
}

QString StoreFile::ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(file);
  QByteArray bytes = file.readAll();
  // readAll returns whatever it got before an error, so only this check tells a cut-off read from
  // a short file.
  if (file.error() != QFileDevice::NoError) Fail(file);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return QString::fromUtf8(bytes);
}

nlohmann::json StoreFile::ReadObject(const QString& path) {
  // An empty file does not parse either and ends as Malformed.
  nlohmann::json value = nlohmann::json::parse(ReadText(path).toStdString(), nullptr, false);
  if (value.is_discarded()) throw StoreException(StoreFailure::Malformed, path.toStdString() + ": не JSON");
  if (!value.is_object()) throw StoreException(StoreFailure::WrongKind, path.toStdString() + ": не объект JSON");
  return value;
}

void StoreFile::Write(const QString& path, const QString& text) {
  CreateFolderOf(path);
  // Registered before the sweep and destroyed after the move, so the name is covered for the whole
  // write and the file is removed when a step throws.
  const Temporary temporary(path);
  SweepStaleTemporaries(path);
  WriteFile(temporary.Path(), text);
  MoveOver(temporary.Path(), path);
}

// Nothing here owns the temporary file, so a write that fails after creating it leaves it for the
// caller to delete or for the next write under that name to truncate.
void StoreFile::WriteThrough(const QString& path, const QString& temporary, const QString& text) {
  CreateFolderOf(path);
  WriteFile(temporary, text);
  MoveOver(temporary, path);
}

void StoreFile::Delete(const QString& path) {
  std::error_code error;
  std::filesystem::remove(Native(path), error);
  if (error) throw StoreException(KindOf(error), path.toStdString() + ": " + error.message());
}

void StoreFile::DeleteQuietly(const QString& path) {
  std::error_code ignored;
  std::filesystem::remove(Native(path), ignored);
}

// Success and failure both come back as text, so the answer is fit to show but is a path only when
// the move succeeded.
QString StoreFile::SetAside(const QString& path) {
  const QString broken = path + QStringLiteral(".broken");
  std::error_code error;
  std::filesystem::rename(Native(path), Native(broken), error);
  if (error) return QStringLiteral("(отставить не удалось: ") + QString::fromStdString(error.message()) + QLatin1Char(')');
  return broken;
}
