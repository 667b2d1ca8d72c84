#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/Endpoint.h"

// The program's only door into the core library: a stub per entry, bound lazily by name from the
// program's own folder, and typed wrappers that build the request, call the stub, take the answer
// and read it. Any answer of another shape than a wrapper reads reaches the caller as
// `CoreRefusedException`; nothing of the JSON library's own errors escapes.
class CoreBridge {
 public:
  using Json = nlohmann::json;

  CoreBridge() = delete;

  // The program log's size limits.
  struct LogLimitsRecord {
    std::int64_t MaxBytes = 0;
    std::int32_t KeepLines = 0;
    bool operator==(const LogLimitsRecord&) const = default;
  };

  // The interface languages the core knows, in order, and the fallback.
  struct InterfaceLanguagesRecord {
    QStringList Languages;
    QString Fallback;
    bool operator==(const InterfaceLanguagesRecord&) const = default;
  };

  // Stubs: request stubs pass one UTF-8 JSON text, constant stubs nothing.
  static char* pelko_interface_languages();
  static char* pelko_log_limits();
  static char* pelko_debug_log_page(const std::string& request);
  static char* pelko_network_endpoint(const std::string& request);
  static void pelko_string_free(char* answer);

  // The answer text; a null answer is refused. The answer is freed on every path.
  static std::string Take(char* answer, const QString& entry, const std::string& request);
  // The answer as an object; JSON null, another kind or a text that is not JSON is refused.
  static Json Answer(char* answer, const QString& entry, const std::string& request);
  // The answer as a list of texts; anything but an array is refused.
  static QStringList AnswerArray(char* answer, const QString& entry, const std::string& request);
  // The texts of an array in order, JSON null elements skipped; another kind of element is refused.
  static QStringList ToList(const Json& array, const QString& entry, const std::string& request);
  // A bare JSON text: null gives "", a text that is not JSON the missing field "text".
  static QString Text(char* answer, const QString& entry, const std::string& request);
  // A text field of an object (an empty text is a value); absent, null or another kind is missing.
  static QString Text(const Json* object, const QString& key, const QString& entry);
  // The non-empty texts of an array, JSON null skipped; not an array gives an empty list.
  static QStringList Texts(const Json* value, const QString& entry);
  static Json Numbers(const std::vector<std::int64_t>& values);
  // One JSON string per text, JSON null for a null text.
  static Json Nodes(const QStringList& texts);
  // Each unpaired UTF-16 surrogate replaced by U+FFFD, so offsets keep their meaning.
  static QString Repaired(const QString& text);

  // Field reads. Required: absent, null or another kind throws the missing-field form.
  template <class T>
  static T Required(const Json& answer, const char* field, const QString& entry, const std::string& request) {
    const auto value = Field<T>(answer, field, entry, request);
    if (!value) throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
    return *value;
  }
  // Optional: absent or null gives the fallback; another kind throws the missing-field form.
  template <class T>
  static T Optional(const Json& answer, const char* field, T fallback, const QString& entry,
                    const std::string& request) {
    return Field<T>(answer, field, entry, request).value_or(std::move(fallback));
  }

  // Wrappers.
  static InterfaceLanguagesRecord InterfaceLanguages();
  static Endpoint NetworkEndpoint(const QString& what);
  static LogLimitsRecord LogLimits();
  static Json DebugLogPage(const QStringList& lines, std::int32_t offset);

 private:
  // Absent or null gives none; a value of another kind is refused as missing.
  template <class T>
  static std::optional<T> Field(const Json& answer, const char* field, const QString& entry,
                                const std::string& request) {
    const auto found = answer.find(field);
    if (found == answer.end() || found->is_null()) return std::nullopt;
    auto value = Read<T>(*found);
    if (!value) throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
    return value;
  }

  template <class T>
  static std::optional<T> Read(const Json& value);
};

template <>
std::optional<QString> CoreBridge::Read<QString>(const Json& value);
template <>
std::optional<bool> CoreBridge::Read<bool>(const Json& value);
template <>
std::optional<std::int32_t> CoreBridge::Read<std::int32_t>(const Json& value);
template <>
std::optional<std::int64_t> CoreBridge::Read<std::int64_t>(const Json& value);
template <>
std::optional<double> CoreBridge::Read<double>(const Json& value);
