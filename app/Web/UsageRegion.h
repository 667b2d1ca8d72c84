#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

// The user's country code, attached to every uploaded usage event.
namespace UsageRegion {

// The country of the user's locale, when it is a two-letter code.
std::optional<QString> Current();
// Exactly two ASCII letters, in upper case; none for anything else.
std::optional<QString> Normalize(const QString& text);
// A copy of the events whose object elements carry the code under "props" "region", or carry no
// "region" at all without a code.
nlohmann::json Attach(const nlohmann::json& events, const std::optional<QString>& code);

}  // namespace UsageRegion
