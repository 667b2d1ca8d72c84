/*
 * Reads values out of JSON without throwing on a missing key or an unexpected kind. Each reader
 * first checks that it was given an object, so the null that Parsed returns for bad text can be
 * passed straight on.
 */
#include "History/HistoryJson.h"

namespace HistoryJson {

Json Parsed(const QString& text) {
  // With exceptions turned off, bad text gives a discarded value, which is not an object and so
  // becomes null below.
  Json value = Json::parse(text.toStdString(), nullptr, false);
  return value.is_object() ? value : Json();
}

QString TextOf(const Json& object, const char* key) { return OptionalText(object, key).value_or(QString()); }

// Unlike TextOf, this tells a missing text from an empty one.
std::optional<QString> OptionalText(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

double Number(const Json& object, const char* key, double fallback) {
  if (!object.is_object()) return fallback;
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : fallback;
}

Json Array(const Json& object, const char* key) {
  if (!object.is_object()) return Json::array();
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : Json::array();
}

QString Dumped(const Json& value) { return QString::fromStdString(value.dump()); }

Json FactsOf(const Json& record) {
  // A null layer passes through as well, because Array answers it with an empty array.
  return Array(record.is_object() && record.contains("factLayer") ? record.at("factLayer") : Json(), "facts");
}

}  // namespace HistoryJson
