#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

// Small readers of the history's JSON entries and records: a missing key or another kind reads
// as the fallback.
namespace HistoryJson {

using Json = nlohmann::json;

// The object of a JSON text; null for text that is not an object.
Json Parsed(const QString& text);
QString TextOf(const Json& object, const char* key);
std::optional<QString> OptionalText(const Json& object, const char* key);
double Number(const Json& object, const char* key, double fallback = 0);
// The array under the key; an empty one when there is none.
Json Array(const Json& object, const char* key);
QString Dumped(const Json& value);
// The facts of a meeting record: its fact layer keeps them under "facts". An empty array when the
// record has no layer (the stored record then holds null).
Json FactsOf(const Json& record);

}  // namespace HistoryJson
