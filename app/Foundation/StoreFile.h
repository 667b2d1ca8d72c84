#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

// What went wrong with a store's file. Each store decides per kind whether it falls back to its
// default, ignores the failure or lets it reach its caller.
enum class StoreFailure {
  Io,         // any failure of the file system, a missing file read without asking included
  Access,     // access denied
  Malformed,  // a text that does not parse as JSON
  WrongKind,  // a JSON value of another kind than the read asks for
  UnfitNumber,  // a JSON number that does not fit the requested type (a fraction read as an integer)
};

class StoreException : public std::runtime_error {
 public:
  StoreException(StoreFailure kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  StoreFailure Kind() const { return kind_; }

 private:
  StoreFailure kind_;
};

// The file work every store shares: whole-file reads, and writes through a temporary file moved
// over the old one, UTF-8 without byte-order mark (one is honoured when read). A write killed at
// any moment leaves the old content or the new one, never a part.
class StoreFile {
 public:
  StoreFile() = delete;

  static bool Exists(const QString& path);
  static QString ReadText(const QString& path);
  // A JSON object; another kind of root is WrongKind.
  static nlohmann::json ReadObject(const QString& path);

  // Creates the folder, writes the whole text to a temporary file of a name of its own beside the
  // file ("<name>.<32 hex digits>.tmp"), then moves it over the file. Temporary files of this
  // store that earlier writes left behind (killed or failed) are swept away first.
  static void Write(const QString& path, const QString& text);
  // The same through the named temporary file, which each write replaces.
  static void WriteThrough(const QString& path, const QString& temporary, const QString& text);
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

  // Moves an unreadable file to its path followed by ".broken", replacing an older one. Answers the
  // new path, or "(отставить не удалось: <message>)" when the move failed and the file stays.
  static QString SetAside(const QString& path);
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
