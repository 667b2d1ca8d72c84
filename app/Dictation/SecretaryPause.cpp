/*
 * Resolves the pause from two JSON texts, where a broken text or a mistyped value counts as
 * absent, so that Effective can fall back from the settings to the defaults.
 */
#include "Dictation/SecretaryPause.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace SecretaryPause {

namespace {

constexpr const char* kPauseKey = "vadSilenceForSecretarySeconds";

// The value under `key` of a JSON object text; null for anything else.
nlohmann::json ValueOf(const QString& json, const char* key) {
  const auto parsed = nlohmann::json::parse(json.toStdString(), nullptr, false);
  if (!parsed.is_object()) return nullptr;
  const auto found = parsed.find(key);
  return found == parsed.end() ? nullptr : *found;
}

}  // namespace

bool IsShown(const QString& settings) {
  const auto shown = ValueOf(settings, "showsSecretaryPauseControl");
  return shown.is_boolean() ? shown.get<bool>() : true;
}

std::optional<double> Number(const QString& json, const char* key) {
  const auto value = ValueOf(json, key);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

// The defaults must hold the number, or this throws even when the settings have one. With 1.5 in
// the settings and 2.0 in the defaults it gives 1.5, or 2.0 while the control is hidden.
double Effective(const QString& settings, const QString& defaults) {
  const auto fallback = Number(defaults, kPauseKey);
  if (!fallback) throw std::logic_error("в умолчаниях ядра нет поля vadSilenceForSecretarySeconds");
  if (!IsShown(settings)) return *fallback;
  return Number(settings, kPauseKey).value_or(*fallback);
}

}  // namespace SecretaryPause
