#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <atomic>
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
//
// Why a wrong kind is refused: where an answer, one of its fields or one of its elements is of
// another JSON kind than the wrapper reads (an array where an object is read, a number where a
// text is), the wrapper refuses it with `CoreRefusedException`, carrying the entry and the
// request, just as it refuses a null answer, instead of letting the JSON library's type error
// through. So every caller meets one failure type for whatever the core answered wrongly, catches
// it where it catches a refusal and logs it in its safe form; the library's errors name neither
// the entry nor the request, and would pass the callers that catch only refusals and reach the
// event loop. By the same rule a text of the caller's that must be JSON and is not (the subtitle
// model of `SubtitlesApply`, the stored record of `TextOfRecord`) fails as an argument error,
// `std::invalid_argument` naming the argument, before the core is called, not with the parser's
// error; and so does a missing (null) argument a wrapper needs.
//
// This header is the frame every wrapper uses. The wrappers live in families, one header and one
// source per family in Foundation/CoreBridge/, each reopening this namespace; a caller includes
// the families it calls.
namespace CoreBridge {

using Json = nlohmann::json;
// A request keeps its keys in the order the wrapper writes them.
using Request = nlohmann::ordered_json;
// The request text every wrapper hands to its stub: compact, keys in the order written, a real in
// its shortest form that reads back the same (a whole value without a fraction: 3, not 3.0).
std::string Written(const Request& request);
// A caller's JSON value handed on as the request, written by the same rule.
inline std::string Written(const Json& request) { return Written(Request(request)); }

// The binding cell of one entry: empty until the first call that finds it. Each stub keeps its
// cell as a function-local static. Two threads binding a fresh entry together store the same
// address.
class EntryCell {
 public:
  explicit EntryCell(const char* name) : name_(name) {}
  EntryCell(const EntryCell&) = delete;
  EntryCell& operator=(const EntryCell&) = delete;

  // A request stub's call: one UTF-8 JSON text.
  char* Call(const std::string& request);
  // A constant stub's call: the entry ignores its argument.
  char* Call();
  // The entry's address, bound on first use; a failure to bind throws and the next call retries.
  void* Address();

 private:

  const char* name_;
  std::atomic<void*> address_{nullptr};
};

// Stubs of the frame itself.
char* pelko_network_endpoint(const std::string& request);
void pelko_string_free(char* answer);

// The answer text; a null answer is refused. The answer is freed on every path.
std::string Take(char* answer, const QString& entry, const std::string& request);
// The answer text as it is, unread: a record the core decoded, clamped or encoded.
QString AnswerText(char* answer, const QString& entry, const std::string& request);
// The answer as an object; JSON null, another kind or a text that is not JSON is refused.
Json Answer(char* answer, const QString& entry, const std::string& request);
// The answer as a list of texts; anything but an array is refused.
QStringList AnswerArray(char* answer, const QString& entry, const std::string& request);
// The texts of an array in order, JSON null elements skipped; another kind of element is refused.
QStringList ToList(const Json& array, const QString& entry, const std::string& request);
// A bare JSON text: null gives "", a text that is not JSON the missing field "text".
QString Text(char* answer, const QString& entry, const std::string& request);
// A text field of an object (an empty text is a value); absent, null or another kind is missing.
QString Text(const Json* object, const QString& key, const QString& entry);
// The member of an object by key; none when the key is absent.
const Json* Member(const Json& object, const char* key);
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
// The non-empty texts of an array, JSON null skipped; not an array gives an empty list.
QStringList Texts(const Json* value, const QString& entry);
Json Numbers(const std::vector<std::int64_t>& values);
// One JSON string per text, JSON null for a null text.
Json Nodes(const QStringList& texts);
// A JSON string, or JSON null for a null text.
Json Node(const QString& text);
// A JSON string, or JSON null for a null or empty text.
Json NullWhenEmpty(const QString& text);
// Each unpaired UTF-16 surrogate replaced by U+FFFD, so offsets keep their meaning.
QString Repaired(const QString& text);

// The service endpoint the core names `what`.
Endpoint NetworkEndpoint(const QString& what);

namespace detail {

template <class T>
std::optional<T> Read(const Json& value);

template <>
std::optional<QString> Read<QString>(const Json& value);
template <>
std::optional<bool> Read<bool>(const Json& value);
template <>
std::optional<std::int32_t> Read<std::int32_t>(const Json& value);
template <>
std::optional<std::int64_t> Read<std::int64_t>(const Json& value);
template <>
std::optional<double> Read<double>(const Json& value);

// Absent or null gives none; a value of another kind is refused as missing.
template <class T>
std::optional<T> Field(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  const auto found = answer.find(field);
  if (found == answer.end() || found->is_null()) return std::nullopt;
  auto value = Read<T>(*found);
  if (!value) throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
  return value;
}

}  // namespace detail

// Field reads. Required: absent, null or another kind throws the missing-field form.
template <class T>
T Required(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  const auto value = detail::Field<T>(answer, field, entry, request);
  if (!value) throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
  return *value;
}

// A required array: absent, null or another kind throws the missing-field form.
const Json& RequiredArray(const Json& answer, const char* field, const QString& entry, const std::string& request);
// A required array of texts, JSON null elements skipped.
QStringList RequiredTexts(const Json& answer, const char* field, const QString& entry, const std::string& request);

// Optional: absent or null gives the fallback; another kind throws the missing-field form.
template <class T>
T Optional(const Json& answer, const char* field, T fallback, const QString& entry, const std::string& request) {
  return detail::Field<T>(answer, field, entry, request).value_or(std::move(fallback));
}

}  // namespace CoreBridge

// Defines the stub of a request entry, with its own binding cell.
#define PELKO_REQUEST_STUB(name)           \
  char* name(const std::string& request) { \
    static EntryCell cell(#name);          \
    return cell.Call(request);             \
  }
