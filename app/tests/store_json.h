#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

// JSON helpers the store tests share: a store's text parsed, a value written out as text, and a
// key combination as the stores record it.
inline nlohmann::json Parsed(const QString& text) { return nlohmann::json::parse(text.toStdString()); }

inline QString Text(const nlohmann::json& value) { return QString::fromStdString(value.dump()); }

inline nlohmann::json Combo(int keyCode, int modifiers) {
  return nlohmann::json{{"keyCode", keyCode}, {"modifiers", modifiers}};
}
