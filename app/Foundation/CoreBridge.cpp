/*
 * Carries JSON requests to the native core library and turns its answers into Qt and JSON values.
 * A request is serialised by `Written` and passed through an `EntryCell`, which finds the entry on
 * first use; `Take` then copies and frees the returned C string before it is parsed. A null
 * answer, or one whose shape its reader cannot accept, becomes a CoreRefusedException naming the
 * entry. The `Read` conversions give none on a type or range mismatch.
 */
#include "Foundation/CoreBridge.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"

namespace {

using Json = CoreBridge::Json;

NativeModule& CoreModule() {
  static NativeModule module(QStringLiteral("pelko_core.dll"), ProgramFolder());
  return module;
}

CoreRefusedException Refused(const QString& entry, const std::string& request) {
  return CoreRefusedException(entry, QString::fromStdString(request));
}

std::optional<Json> Parsed(const std::string& text) {
  // With exceptions off, bad text gives a discarded value, told apart here from a valid JSON null.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Walks the containers itself so that floats inside them are written by `to_chars`, in the
// shortest form that reads back the same: 1.0 becomes 1, where `dump` would give 1.0. The rest
// goes through `dump`, which throws on a string that is not valid UTF-8.
void Write(const CoreBridge::Request& value, std::string& text) {
  switch (value.type()) {
    case CoreBridge::Request::value_t::object: {
      text += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) text += ',';
        first = false;
        text += CoreBridge::Request(key).dump();
        text += ':';
        Write(member, text);
      }
      text += '}';
      return;
    }
    case CoreBridge::Request::value_t::array: {
      text += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) text += ',';
        first = false;
        Write(element, text);
      }
      text += ']';
      return;
    }
    case CoreBridge::Request::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) break;  // JSON has no such number: written as null below
      char digits[32];
      text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
      return;
    }
    default:
      break;
  }
  text += value.dump();
}

using RequestEntry = char* (*)(const char*);
using FreeEntry = void (*)(char*);

}  // namespace

namespace CoreBridge {

std::string Written(const Request& request) {
  std::string text;
  Write(request, text);
  return text;
}

void* EntryCell::Address() {
  void* address = address_.load(std::memory_order_acquire);
  // Threads that race here may both look the name up and store the result. If `Entry` throws,
  // nothing is stored and the next call tries again.
  if (address == nullptr) {
    address = CoreModule().Entry(name_);
    address_.store(address, std::memory_order_release);
  }
  return address;
}

char* EntryCell::Call(const std::string& request) {
  return reinterpret_cast<RequestEntry>(Address())(request.c_str());
}

// For entries called without a request: they get a null pointer, not an empty string.
char* EntryCell::Call() { return reinterpret_cast<RequestEntry>(Address())(nullptr); }

char* pelko_network_endpoint(const std::string& request) {
  static EntryCell cell("pelko_network_endpoint");
  return cell.Call(request);
}

void pelko_string_free(char* answer) {
  static EntryCell cell("pelko_string_free");
  reinterpret_cast<FreeEntry>(cell.Address())(answer);
}

// Takes ownership of `answer`, which must not be used afterwards. A null one throws with nothing
// to free; otherwise it goes back through `pelko_string_free` even when the copy runs out of
// memory.
std::string Take(char* answer, const QString& entry, const std::string& request) {
  if (answer == nullptr) throw Refused(entry, request);
  std::string text;
  try {
    text = answer;
  } catch (...) {
    pelko_string_free(answer);
    throw;
  }
  pelko_string_free(answer);
  return text;
}

QString AnswerText(char* answer, const QString& entry, const std::string& request) {
  return QString::fromStdString(Take(answer, entry, request));
}

Json Answer(char* answer, const QString& entry, const std::string& request) {
  auto value = Parsed(Take(answer, entry, request));
  if (!value || !value->is_object()) throw Refused(entry, request);
  return std::move(*value);
}

QStringList AnswerArray(char* answer, const QString& entry, const std::string& request) {
  const auto value = Parsed(Take(answer, entry, request));
  if (!value || !value->is_array()) throw Refused(entry, request);
  return ToList(*value, entry, request);
}

// Nulls are skipped and empty strings kept, so positions may differ from the array's: ["a", null,
// ""] gives two texts. An element of another type refuses the whole answer.
QStringList ToList(const Json& array, const QString& entry, const std::string& request) {
  QStringList texts;
  for (const auto& element : array) {
    if (element.is_null()) continue;
    if (!element.is_string()) throw Refused(entry, request);
    texts.append(QString::fromStdString(element.get_ref<const std::string&>()));
  }
  return texts;
}

QString Text(char* answer, const QString& entry, const std::string& request) {
  const auto value = Parsed(Take(answer, entry, request));
  // Text that is not JSON counts as a missing field, while a JSON null below is a valid answer and
  // gives a null string.
  if (!value) throw CoreRefusedException::MissingField(entry, QStringLiteral("text"), QString::fromStdString(request));
  if (value->is_null()) return QString();
  if (!value->is_string()) throw Refused(entry, request);
  return QString::fromStdString(value->get_ref<const std::string&>());
}

// The pointer leads into `object` and lasts only while that stays alive and unchanged. A stored
// JSON null gives a non-null pointer, unlike an absent key.
const Json* Member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

QString Text(const Json* object, const QString& key, const QString& entry) {
  if (object != nullptr && object->is_object()) {
    const auto found = object->find(key.toStdString());
    if (found != object->end() && found->is_string()) return QString::fromStdString(found->get_ref<const std::string&>());
  }
  throw CoreRefusedException::MissingField(entry, key, QString());
}

// More lenient than `ToList`: a missing or non-array value gives an empty list, and empty strings
// are dropped as well as nulls. A number or other non-string element still throws.
QStringList Texts(const Json* value, const QString& entry) {
  QStringList texts;
  if (value == nullptr || !value->is_array()) return texts;
  for (const auto& element : *value) {
    if (element.is_null()) continue;
    if (!element.is_string()) throw CoreRefusedException(entry, QString());
    if (!element.get_ref<const std::string&>().empty()) {
      texts.append(QString::fromStdString(element.get_ref<const std::string&>()));
    }
  }
  return texts;
}

Json Numbers(const std::vector<std::int64_t>& values) {
  // Started as an array so that no values give [] and not null.
  Json array = Json::array();
  for (const std::int64_t value : values) array.push_back(value);
  return array;
}

Json Nodes(const QStringList& texts) {
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(Node(text));
  return array;
}

// Returns a reference into `answer`, so the answer must outlive it.
const Json& RequiredArray(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  const auto found = answer.find(field);
  if (found == answer.end() || !found->is_array()) {
    throw CoreRefusedException::MissingField(entry, QString::fromUtf8(field), QString::fromStdString(request));
  }
  return *found;
}

QStringList RequiredTexts(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  return ToList(RequiredArray(answer, field, entry, request), entry, request);
}

Json Node(const QString& text) { return text.isNull() ? Json() : Json(text.toStdString()); }

// `Node` keeps an empty but non-null text as ""; here both empty and null become JSON null.
Json NullWhenEmpty(const QString& text) { return text.isEmpty() ? Json() : Json(text.toStdString()); }

QString Repaired(const QString& text) {
  QString repaired = text;  // shares the text until the first replacement
  // The length never changes: D83D DE00 is a pair and is stepped over whole, while a lone D83D
  // becomes FFFD.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text[i];
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (unit.isSurrogate()) {
      repaired[i] = QChar::ReplacementCharacter;
    }
  }
  return repaired;
}

template <>
std::optional<QString> detail::Read<QString>(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return QString::fromStdString(value.get_ref<const std::string&>());
}

template <>
std::optional<bool> detail::Read<bool>(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

template <>
std::optional<std::int64_t> detail::Read<std::int64_t>(const Json& value) {
  // Tested first because `is_number_integer` is true for unsigned values too, and a large one
  // would wrap: 9223372036854775808 gives none. 3.0 is a float and gives none as well.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (!value.is_number_integer()) return std::nullopt;
  return value.get<std::int64_t>();
}

template <>
std::optional<std::int32_t> detail::Read<std::int32_t>(const Json& value) {
  const auto number = Read<std::int64_t>(value);
  if (!number || *number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*number);
}

template <>
std::optional<double> detail::Read<double>(const Json& value) {
  // Integers pass too: 3 reads as 3.0.
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

Endpoint NetworkEndpoint(const QString& what) {
  const QString entry = QStringLiteral("pelko_network_endpoint");
  const std::string request = Written(Request{{"what", what.toStdString()}});
  const Json answer = Answer(pelko_network_endpoint(request), entry, request);
  // Filled by position, so this order has to match the fields of `Endpoint`.
  return {Required<QString>(answer, "host", entry, request), Required<QString>(answer, "path", entry, request),
          Required<QString>(answer, "method", entry, request), Required<QString>(answer, "purpose", entry, request)};
}

}  // namespace CoreBridge
