/*
 * Asks the core how a translation can be routed through local models, how a failed translation
 * should be reported, and whether translated text passes certain checks. Most wrappers build the
 * request, send it through the matching pelko_ function and read the answer into a record; the
 * spoken-source and same-text checks hand JSON through in both directions, and the style is passed
 * as raw text. The single and the batch route plan share CatalogNode for writing and PlanModels
 * for reading. They differ in what they keep of a model: its id, or a full RouteModel.
 */
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"

namespace CoreBridge {
namespace {

// The list is wrapped in an object under "models", not sent as a bare array. Routes go out as
// from/to pairs, whereas RouteModelOf reads a model's routes as plain texts, so the two shapes are
// not interchangeable.
Request CatalogNode(const QList<CatalogModel>& catalog) {
  Request models = Request::array();
  for (const CatalogModel& model : catalog) {
    Request routes = Request::array();
    for (const auto& route : model.Routes) routes.push_back({{"from", Node(route.From)}, {"to", Node(route.To)}});
    models.push_back({{"id", Node(model.Id)}, {"bytes", model.Bytes}, {"routes", std::move(routes)}});
  }
  return {{"models", std::move(models)}};
}

// "models" of a plan: absent gives none; another kind than an array is refused.
const Json& PlanModels(const Json& plan, const QString& entry, const std::string& request) {
  // The returned reference needs an empty array that outlives the call, hence the static.
  static const Json none = Json::array();
  const auto found = plan.find("models");
  if (found == plan.end() || found->is_null()) return none;
  if (!found->is_array()) throw CoreRefusedException(entry, QString::fromStdString(request));
  return *found;
}

// A lenient reader: an absent key or a value that is not text gives an empty text instead of an
// exception.
QString TextField(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QStringLiteral("");
}

}  // namespace

// The cell is made on the first call and kept for later ones; the wrappers below follow the same
// pattern.
char* pelko_translation_route_plan(const std::string& request) {
  static EntryCell cell("pelko_translation_route_plan");
  return cell.Call(request);
}

char* pelko_translation_route_plans(const std::string& request) {
  static EntryCell cell("pelko_translation_route_plans");
  return cell.Call(request);
}

char* pelko_translation_failure(const std::string& request) {
  static EntryCell cell("pelko_translation_failure");
  return cell.Call(request);
}

// This entry takes no request, so its reader, TranslationTargetOrder, has an empty text to give
// for errors.
char* pelko_translation_target_canonical_order() {
  static EntryCell cell("pelko_translation_target_canonical_order");
  return cell.Call();
}

char* pelko_translation_check_spoken_source(const std::string& request) {
  static EntryCell cell("pelko_translation_check_spoken_source");
  return cell.Call(request);
}

char* pelko_translation_check_same_text(const std::string& request) {
  static EntryCell cell("pelko_translation_check_same_text");
  return cell.Call(request);
}

char* pelko_local_translator_gate(const std::string& request) {
  static EntryCell cell("pelko_local_translator_gate");
  return cell.Call(request);
}

char* pelko_translation_style_normalize(const std::string& request) {
  static EntryCell cell("pelko_translation_style_normalize");
  return cell.Call(request);
}

// Plans one direction. The mode and the system readiness are fixed in the request, so the caller
// can vary just the languages, the bridge, the catalog and the installed models.
TranslationRoutePlanRecord TranslationRoutePlan(const QString& from, const QString& to, const QString& bridge,
                                                const QList<CatalogModel>& catalog, const QStringList& installed) {
  const QString entry = QStringLiteral("pelko_translation_route_plan");
  const std::string request = Written(Request{{"from", Node(from)},
                                      {"to", Node(to)},
                                      {"mode", "localOnly"},
                                      {"systemReadiness", "unavailable"},
                                      {"bridge", Node(bridge)},
                                      {"catalog", CatalogNode(catalog)},
                                      {"installed", Nodes(installed)}});
  const Json answer = Answer(pelko_translation_route_plan(request), entry, request);
  // The kind is required, while an absent reason stays a null text. The models start empty and are
  // filled below.
  TranslationRoutePlanRecord plan{Required<QString>(answer, "kind", entry, request), {},
                                  Optional<QString>(answer, "reason", QString(), entry, request)};
  for (const Json& model : PlanModels(answer, entry, request)) {
    if (model.is_null()) continue;
    if (!model.is_object()) throw CoreRefusedException(entry, QString::fromStdString(request));
    const auto id = model.find("id");
    // A model without a text id is left out without an error, as a null one is, but an element of
    // another kind refuses the plan. For example, [null, {"id":"m1"}, {"bytes":5}] gives just m1.
    if (id != model.end() && id->is_string()) plan.Models.append(QString::fromStdString(id->get<std::string>()));
  }
  return plan;
}

// Plans several directions with one call to the core, sending the catalog and the installed models
// once. An empty list of directions returns at once, without a call.
QList<DetailedRoutePlan> TranslationRoutePlans(const QString& bridge, const QList<CatalogModel>& catalog,
                                               const QStringList& installed, const QList<LanguageDirection>& directions) {
  if (directions.isEmpty()) return {};
  const QString entry = QStringLiteral("pelko_translation_route_plans");
  Request asked = Request::array();
  for (const auto& direction : directions) {
    // In the batch form the system readiness belongs to the single direction, not to the top of
    // the request as in TranslationRoutePlan.
    asked.push_back({{"from", Node(direction.From)}, {"to", Node(direction.To)}, {"systemReadiness", "unavailable"}});
  }
  const std::string request = Written(Request{{"mode", "localOnly"},
                                      {"bridge", Node(bridge)},
                                      {"catalog", CatalogNode(catalog)},
                                      {"installed", Nodes(installed)},
                                      {"directions", std::move(asked)}});
  const Json answer = Answer(pelko_translation_route_plans(request), entry, request);
  const auto plans = answer.find("plans");
  // Absent or null plans are reported as a missing field, and another kind than an array as a
  // refusal.
  if (plans == answer.end() || plans->is_null()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("plans"), QString::fromStdString(request));
  }
  if (!plans->is_array()) throw CoreRefusedException(entry, QString::fromStdString(request));
  QList<DetailedRoutePlan> read;
  for (const Json& plan : *plans) {
    // A plan that is not an object, null included, ends the read as a missing "kind". Skipping it
    // would shift the plans after it, and they are returned in the order of the answer.
    if (!plan.is_object()) {
      throw CoreRefusedException::MissingField(entry, QStringLiteral("kind"), QString::fromStdString(request));
    }
    DetailedRoutePlan detailed{Required<QString>(plan, "kind", entry, request), {},
                               Optional<QString>(plan, "reason", QString(), entry, request)};
    for (const Json& model : PlanModels(plan, entry, request)) {
      // RouteModelOf gives nothing for a null model, which is skipped; a model without an id is
      // kept here with an empty one, unlike in TranslationRoutePlan.
      if (auto routeModel = RouteModelOf(model, entry)) detailed.Models.append(std::move(*routeModel));
    }
    read.append(std::move(detailed));
  }
  return read;
}

// Turns a failure reason and its circumstances into the keys and the action to present.
TranslationFailureRecord TranslationFailure(const QString& reason, const std::optional<LanguageDirection>& direction,
                                            bool sourceIsSelected, bool canDownload, bool originalInserted) {
  const QString entry = QStringLiteral("pelko_translation_failure");
  // Without a direction the key is still sent, with JSON null as its value.
  const Request sentDirection =
      direction ? Request{{"from", Node(direction->From)}, {"to", Node(direction->To)}} : Request();
  const std::string request = Written(Request{{"reason", Node(reason)},
                                      {"direction", sentDirection},
                                      {"sourceIsSelected", sourceIsSelected},
                                      {"canDownload", canDownload},
                                      {"originalInserted", originalInserted}});
  const Json answer = Answer(pelko_translation_failure(request), entry, request);
  // These fields have fallbacks, so an answer of {} gives an empty message key, a null reason key,
  // the action "none" and no retry.
  TranslationFailureRecord failure{Optional<QString>(answer, "messageKey", QStringLiteral(""), entry, request),
                                   Optional<QString>(answer, "reasonKey", QString(), entry, request),
                                   Optional<QString>(answer, "action", QStringLiteral("none"), entry, request),
                                   Optional<bool>(answer, "worthRetrying", false, entry, request), std::nullopt};
  // The direction comes from the answer alone; the one that was sent is not used in its place. An
  // end that is missing reads as empty, so {"from":"en"} gives a direction from en to an empty
  // text.
  if (const auto answered = answer.find("direction"); answered != answer.end() && answered->is_object()) {
    failure.Direction = LanguageDirection{TextField(*answered, "from"), TextField(*answered, "to")};
  }
  return failure;
}

QStringList TranslationTargetOrder() {
  return AnswerArray(pelko_translation_target_canonical_order(), QStringLiteral("pelko_translation_target_canonical_order"), {});
}

// The caller builds the request and reads the answer's fields itself. The written text is held in
// a local because both the call and Answer need it.
Json TranslationCheckSpokenSource(const Request& request) {
  const std::string text = Written(request);
  return Answer(pelko_translation_check_spoken_source(text), QStringLiteral("pelko_translation_check_spoken_source"), text);
}

Json TranslationCheckSameText(const Request& request) {
  const std::string text = Written(request);
  return Answer(pelko_translation_check_same_text(text), QStringLiteral("pelko_translation_check_same_text"), text);
}

// Returns the "failed" text of the answer. An empty result means that none was given, so callers
// can test for emptiness.
QString TranslationPieceRefused(const QString& chunk, const QString& piece) {
  const QString entry = QStringLiteral("pelko_local_translator_gate");
  const std::string request = Written(Request{{"kind", "piece"}, {"chunk", Node(chunk)}, {"piece", Node(piece)}});
  const Json answer = Answer(pelko_local_translator_gate(request), entry, request);
  return Optional<QString>(answer, "failed", QStringLiteral(""), entry, request);
}

// The style goes out as it stands, without Written, and the answer comes back as text that is not
// parsed here.
std::string NormalizeTranslationStyle(const std::string& style) {
  return Take(pelko_translation_style_normalize(style), QStringLiteral("pelko_translation_style_normalize"), style);
}

}  // namespace CoreBridge
