/*
 * Divides interface languages into two groups with UsesLegacyFirstRunDefaults: one group can get a
 * term preset, the other a list of source languages, so at most one of the two optionals is filled
 * for a given code. SubtitleAppearance asks for both and lays what it gets over the core's default
 * JSON, leaving the other members as they came.
 */
#include "Foundation/FirstRunLanguageDefaults.h"

#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/InterfaceLanguageRules.h"

std::optional<nlohmann::json> FirstRunLanguageDefaults::TermPreset(const QString& interfaceLanguage) {
  if (!InterfaceLanguageRules::UsesLegacyFirstRunDefaults(interfaceLanguage)) return std::nullopt;
  // An absent member and an explicit null both end as no preset, so a null never replaces the
  // value in the default appearance.
  nlohmann::json preset = CoreBridge::FirstRunDefaults().value("termPresetID", nlohmann::json());
  if (preset.is_null()) return std::nullopt;
  return preset;
}

std::optional<QStringList> FirstRunLanguageDefaults::SourceLanguages(const QString& interfaceLanguage) {
  // A proven "de" gives ["en", "de"]. English cannot be listed twice, because "en" is built in and
  // leaves here.
  if (InterfaceLanguageRules::UsesLegacyFirstRunDefaults(interfaceLanguage) ||
      !CoreBridge::ProvenSourceLanguages().contains(interfaceLanguage, Qt::CaseSensitive)) {
    return std::nullopt;
  }
  return QStringList{QStringLiteral("en"), interfaceLanguage};
}

QString FirstRunLanguageDefaults::SubtitleAppearance(const QString& interfaceLanguage) {
  nlohmann::json appearance = nlohmann::json::parse(CoreBridge::SubtitleAppearanceDefault().toStdString());
  if (const auto preset = TermPreset(interfaceLanguage); preset) appearance["termPresetID"] = *preset;
  if (const auto sources = SourceLanguages(interfaceLanguage)) {
    nlohmann::json codes = nlohmann::json::array();
    for (const QString& code : *sources) codes.push_back(code.toStdString());
    appearance["sourceLanguages"] = codes;
  }
  return QString::fromStdString(appearance.dump());
}
