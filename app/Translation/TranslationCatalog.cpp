#include "Translation/TranslationCatalog.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "Foundation/SystemFailureException.h"

namespace {

using Json = nlohmann::json;

std::optional<QString> TextAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

// A whole number within signed 64 bits; anything else is 0.
std::int64_t BytesAt(const Json& object) {
  const auto found = object.find("bytes");
  if (found == object.end()) return 0;
  if (found->is_number_integer()) {
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) return 0;
    return found->get<std::int64_t>();
  }
  return 0;
}

QList<TranslationCatalog::Route> RoutesOf(const Json& entry, const QString& id) {
  QList<TranslationCatalog::Route> routes;
  const auto found = entry.find("routes");
  if (found == entry.end() || !found->is_array()) return routes;
  for (const Json& element : *found) {
    if (!element.is_object()) continue;
    const auto from = TextAt(element, "from");
    const auto to = TextAt(element, "to");
    if (!from || from->isEmpty() || !to || to->isEmpty()) continue;
    routes.append({*from, *to, TextAt(element, "modelID").value_or(id), TextAt(element, "targetToken")});
  }
  return routes;
}

}  // namespace

QList<TranslationCatalog::Model> TranslationCatalog::Parse(const QString& text) {
  Json document;
  try {
    document = Json::parse(text.toStdString());
  } catch (const Json::parse_error& failure) {
    throw SystemFailureException::Refused(QStringLiteral("каталог словарей не разобрался: ") +
                                          QString::fromUtf8(failure.what()));
  }
  if (!document.is_object() || !document.contains("models") || !document["models"].is_array()) {
    throw SystemFailureException::Refused(QStringLiteral("в каталоге словарей нет списка моделей"));
  }
  QList<Model> models;
  for (const Json& entry : document["models"]) {
    if (!entry.is_object()) continue;
    const auto id = TextAt(entry, "id");
    if (!id || id->isEmpty()) continue;
    models.append({*id, BytesAt(entry), RoutesOf(entry, *id)});
  }
  return models;
}
