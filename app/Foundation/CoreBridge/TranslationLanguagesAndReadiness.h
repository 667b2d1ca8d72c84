#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>

#include <nlohmann/json.hpp>

#include <optional>

#include "Foundation/CoreBridge.h"

// Translation languages and readiness wrappers: the user's translation languages, and what is
// ready, downloading or unavailable per language and per direction.
namespace CoreBridge {

// A translation direction: two language codes.
struct LanguageDirection {
  QString From;
  QString To;
  bool operator==(const LanguageDirection&) const = default;
  bool operator<(const LanguageDirection& other) const {
    return From < other.From || (From == other.From && To < other.To);
  }
};

struct LanguagesSelection {
  QString Style;  // the translation style as a JSON object text
  QString SubtitleTarget;
  QString HoverFrom;
  QString HoverTo;
  bool operator==(const LanguagesSelection&) const = default;
};

struct RouteModel {
  QString Id;
  std::int64_t Bytes = 0;
  QStringList Routes;
  bool operator==(const RouteModel&) const = default;
};

struct TranslationDirectionEntry {
  QString From;
  QString To;
  QString Kind;  // null allowed
  QList<RouteModel> Models;
  std::optional<double> Progress;
  QString Reason;      // null allowed
  QString Diagnostic;  // null allowed
  std::optional<QList<RouteModel>> PreparationModels;
  QStringList RouteModelIDs;
  bool operator==(const TranslationDirectionEntry&) const = default;
};

struct TranslationLanguageReadiness {
  QString Kind;
  std::optional<std::int64_t> Bytes;
  std::optional<double> Progress;
  QString Key;  // null allowed
  bool operator==(const TranslationLanguageReadiness&) const = default;
};

struct TranslationDirectionAvailability {
  QList<LanguageDirection> Supported;
  QList<LanguageDirection> Unavailable;
  QList<LanguageDirection> Unchecked;
  QList<LanguageDirection> Ready;
  bool HasLimitations = false;
  bool IsPartiallyReady = false;
  bool HasNoSupportedDirections = false;
  bool operator==(const TranslationDirectionAvailability&) const = default;
};

struct TranslationLanguageSummary {
  TranslationLanguageReadiness Readiness;
  QList<RouteModel> Models;
  std::int64_t LocalBytes = 0;
  QList<LanguageDirection> SystemDirections;
  QList<LanguageDirection> UnsupportedDirections;
  QList<LanguageDirection> UncheckedDirections;
  TranslationDirectionAvailability Availability;
  bool operator==(const TranslationLanguageSummary&) const = default;
};

struct TranslationLanguagesSummaryRecord {
  QStringList Languages;
  QMap<QString, TranslationLanguageSummary> Rows;
  QMap<QString, TranslationLanguageSummary> Candidates;
  QMap<QString, QList<LanguageDirection>> ModelUsers;  // model id to the directions that use it
  QMap<LanguageDirection, QString> DirectionKinds;
  TranslationLanguageSummary Summary;
  // Whether a downloadable catalogue was at hand when the summary was asked for; the program's
  // languages model sets it, the core does not answer it.
  bool CatalogIsComplete = false;
  bool operator==(const TranslationLanguagesSummaryRecord&) const = default;
};

char* pelko_translation_languages_apply(const std::string& request);
char* pelko_translation_languages_direction(const std::string& request);
char* pelko_translation_languages_summary(const std::string& request);

LanguagesSelection TranslationLanguagesApply(const QString& action, const LanguagesSelection& selection,
                                             const QString& language, const QString& interfaceLanguage,
                                             bool interfaceDefaults);
LanguageDirection TranslationLanguagesDirection(const LanguageDirection& direction, const QStringList& languages);
QList<LanguageDirection> TranslationLanguagesDirections(const QStringList& languages);
TranslationLanguagesSummaryRecord TranslationLanguagesSummary(const QStringList& languages,
                                                              const QList<TranslationDirectionEntry>& directions,
                                                              bool catalogIsComplete, const QString& mode);

// Readers shared by the translation wrappers.
QList<LanguageDirection> Directions(const Json& array, const QString& entry);
std::optional<RouteModel> RouteModelOf(const Json& node, const QString& entry);
TranslationDirectionAvailability Availability(const Json& object, const QString& entry);
TranslationLanguageSummary Row(const Json& object, const QString& entry, const std::string& request);

char* pelko_cyrillic_decisive_language(const std::string& request);
char* pelko_cyrillic_language_switched(const std::string& request);

// The Cyrillic language the text's letters decide, or an empty text. A null text throws
// std::invalid_argument naming "text".
QString DecisiveLanguage(const QString& text);
// Whether a rewrite of `input` came back in another Cyrillic language. A null text is refused with
// std::invalid_argument naming "input" or "output".
bool LanguageSwitched(const QString& input, const QString& output);

}  // namespace CoreBridge
