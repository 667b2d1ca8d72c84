#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// What a first run sets by interface language. Built-in languages, a blank code and codes the core
// does not list keep the older fixed defaults; other languages the core lists get their own.
class FirstRunLanguageDefaults {
 public:
  FirstRunLanguageDefaults() = delete;

  // The core's first-run term preset for a language with the older defaults; none otherwise.
  static std::optional<nlohmann::json> TermPreset(const QString& interfaceLanguage);
  // English and the language itself, for a language with its own defaults that the core has
  // proven as a source; none otherwise.
  static std::optional<QStringList> SourceLanguages(const QString& interfaceLanguage);
  // The core's default subtitle appearance with the two above put in where they exist.
  static QString SubtitleAppearance(const QString& interfaceLanguage);
};
