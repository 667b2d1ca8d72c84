#pragma once

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

// Translation route, failure and check wrappers: how to translate between two languages on this
// machine, how to word a failed translation, and whether a translated text is usable.
namespace CoreBridge {

struct CatalogModel {
  QString Id;
  std::int64_t Bytes = 0;
  QList<LanguageDirection> Routes;
  bool operator==(const CatalogModel&) const = default;
};

struct DetailedRoutePlan {
  QString Kind;
  QList<RouteModel> Models;  // in leg order
  QString Reason;            // null when none
  bool operator==(const DetailedRoutePlan&) const = default;
};

// The plan of one direction: its kind, the identifiers of its models in leg order, and a reason.
struct TranslationRoutePlanRecord {
  QString Kind;
  QStringList Models;
  QString Reason;
  bool operator==(const TranslationRoutePlanRecord&) const = default;
};

struct TranslationFailureRecord {
  QString MessageKey;
  QString ReasonKey;  // null allowed
  QString Action;
  bool WorthRetrying = false;
  std::optional<LanguageDirection> Direction;
  bool operator==(const TranslationFailureRecord&) const = default;
};

char* pelko_translation_route_plan(const std::string& request);
char* pelko_translation_route_plans(const std::string& request);
char* pelko_translation_failure(const std::string& request);
char* pelko_translation_target_canonical_order();
char* pelko_translation_check_spoken_source(const std::string& request);
char* pelko_translation_check_same_text(const std::string& request);
char* pelko_local_translator_gate(const std::string& request);
char* pelko_translation_style_normalize(const std::string& request);

// The program translates on local models only, so it never asks the system translator.
TranslationRoutePlanRecord TranslationRoutePlan(const QString& from, const QString& to, const QString& bridge,
                                                const QList<CatalogModel>& catalog, const QStringList& installed);
QList<DetailedRoutePlan> TranslationRoutePlans(const QString& bridge, const QList<CatalogModel>& catalog,
                                               const QStringList& installed, const QList<LanguageDirection>& directions);
TranslationFailureRecord TranslationFailure(const QString& reason, const std::optional<LanguageDirection>& direction,
                                            bool sourceIsSelected, bool canDownload, bool originalInserted);
QStringList TranslationTargetOrder();
Json TranslationCheckSpokenSource(const Request& request);
Json TranslationCheckSameText(const Request& request);
// Why the engine's translation of a chunk is refused; empty when it is accepted.
QString TranslationPieceRefused(const QString& chunk, const QString& piece);
// The canonical style JSON text, as the core wrote it.
std::string NormalizeTranslationStyle(const std::string& style);

}  // namespace CoreBridge
