#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "Foundation/Stores/FileStamp.h"

// What went wrong with a store's file. Each store decides per kind whether it falls back to its
// default, ignores the failure or lets it reach its caller.
enum class StoreFailure {
  Io,         // any failure of the file system, a missing file read without asking included
  Access,     // access denied
  Malformed,  // a text that does not parse as JSON
  WrongKind,  // a JSON value of another kind than the read asks for
  UnfitNumber,  // a JSON number that does not fit the requested type (a fraction read as an integer)
  // A file that cannot be a store's: not a regular file (a folder, a pipe, a link), larger than
  // StoreFile::MaximumBytes, not UTF-8 text or, read as JSON, not JSON (nested too deep included).
  // It has been set aside (or the move failed) and noted in the log once, so a store answers as
  // for a missing file.
  Damaged,
};

class StoreException : public std::runtime_error {
 public:
  StoreException(StoreFailure kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  StoreException(const std::string& message, QString setAsideAs)
      : std::runtime_error(message), kind_(StoreFailure::Damaged), setAsideAs_(std::move(setAsideAs)) {}
  StoreFailure Kind() const { return kind_; }
  // Where a damaged file went, or why it could not be moved (StoreFile::SetAside's answer).
  const QString& SetAsideAs() const { return setAsideAs_; }

 private:
  StoreFailure kind_;
  QString setAsideAs_;
};

// A store's lock that another writer has held past the wait.
class StoreBusyException : public StoreException {
 public:
  using StoreException::StoreException;
};

// What a failed save means to the user, as an interface key: another writer keeps the folder busy,
// the folder refuses writing, the disk takes nothing, or the record could not be written. The
// failure's own text (paths, the system's words) is the log's.
QString StoreFailureKey(const std::exception& failure);

// The file work every store shares: whole-file reads, and writes through a temporary file moved
// over the old one, UTF-8 without byte-order mark (one is honoured when read). A write killed at
// any moment leaves the old content or the new one, never a part.
//
// Reads go to the disk once per change of a file: the text is kept, process-wide, with the file's
// identity, size and times, and answered again while those stay the same. A file changed within
// the last two seconds is read afresh each time, since a change within the same tick of the file
// system's clock would keep its times. The writes below forget what they replace.
class StoreFile {
 public:
  StoreFile() = delete;

  // The largest file a store reads and writes. Settings and state files hold a few kilobytes; the
  // transcript history drops its oldest entries to stay within it. A larger file is no store's.
  static constexpr std::int64_t MaximumBytes = 16 * 1024 * 1024;

  // Whether the log notes a damaged file. Only the report consent, which the log itself reads
  // when it opens, reads without: a damaged consent is no consent, so there is no log to note in.
  enum class Noting { Logged, Silent };

  // Whether anything is at the path (a link is not followed); a read refuses what is no file.
  static bool Exists(const QString& path);
  // The whole text. A damaged file (StoreFailure::Damaged) is set aside before a byte of it is
  // read where its kind or size tells, and is never opened when it is not a regular file.
  static QString ReadText(const QString& path, Noting noting = Noting::Logged);
  // The whole text when it parses as JSON; a file that does not is damaged.
  static QString ReadJsonText(const QString& path);
  // A JSON value of any kind; a file that does not parse is damaged.
  static nlohmann::json ReadJson(const QString& path);
  // A JSON object; another kind of root is WrongKind.
  static nlohmann::json ReadObject(const QString& path);

  // Refuses a text larger than MaximumBytes (Io) before touching anything. Otherwise creates the
  // folder, writes the whole text to a temporary file beside the file, named by this
  // process and this write ("<name>.<process id>-<32 hex digits>.tmp"), then moves it over the
  // file; a failed write removes it. Temporary files of this store that earlier writes left behind
  // (killed or failed, in this process or one that has ended) are swept away first.
  static void Write(const QString& path, const QString& text);
  // The same with the temporary named after `temporary` ("<temporary>.<process id>-<32 hex digits>"),
  // answering the stamp the written file had before it took the path's place (none when it could
  // not be looked at): its device, node and size tell it from a file another writer put there since.
  static std::optional<FileStamp> WriteThrough(const QString& path, const QString& temporary, const QString& text);
  // Deleting a missing file is no error.
  static void Delete(const QString& path);
  // The same, for the resets whose failure leaves the file as it was and tells nobody.
  static void DeleteQuietly(const QString& path);

  // The typed read of one key of a stored object (QString, bool, std::int32_t, std::int64_t, double).
  // Absent or JSON null gives none; a value of another kind fails as WrongKind, a number that does
  // not fit the type as UnfitNumber.
  template <class T>
  static std::optional<T> Read(const nlohmann::json& object, const char* key);
  // The tolerant read: a value of another kind or an unfit number counts as absent.
  template <class T>
  static std::optional<T> ReadTolerantly(const nlohmann::json& object, const char* key) {
    try {
      return Read<T>(object, key);
    } catch (const StoreException&) {
      return std::nullopt;
    }
  }

  // How many earlier set-aside copies of one store are kept beside the newest.
  static constexpr int EarlierBrokenCopies = 3;

  // Moves an unreadable file to its path followed by ".broken"; an older copy there moves to
  // ".broken.1", that one to ".broken.2" and so on, the oldest beyond EarlierBrokenCopies going.
  // Answers the new path, or "(отставить не удалось: <message>)" when the move failed and the file
  // stays (a copy that cannot move up is never replaced).
  static QString SetAside(const QString& path);
  // The same with one line in the log naming the file (never its content) and the reason.
  static QString SetAsideBroken(const QString& path, const QString& reason, Noting noting = Noting::Logged);
};

template <>
std::optional<QString> StoreFile::Read<QString>(const nlohmann::json& object, const char* key);
template <>
std::optional<bool> StoreFile::Read<bool>(const nlohmann::json& object, const char* key);
template <>
std::optional<std::int32_t> StoreFile::Read<std::int32_t>(const nlohmann::json& object, const char* key);
template <>
std::optional<std::int64_t> StoreFile::Read<std::int64_t>(const nlohmann::json& object, const char* key);
template <>
std::optional<double> StoreFile::Read<double>(const nlohmann::json& object, const char* key);
