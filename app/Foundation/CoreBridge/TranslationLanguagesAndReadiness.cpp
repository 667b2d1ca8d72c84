/*
 * Asks the core about the user's translation languages and turns its JSON answers into plain
 * records. A wrapper builds a request, Written makes it text, a pelko_ function carries it, and
 * Answer gives back the parsed reply. Directions, RouteModelOf and Availability read the parts of
 * that reply, and Row calls these three to build one language summary. Absent or null lists read
 * as empty, while a list of a wrong kind ends the read with CoreRefusedException. The request text
 * stays at hand until the answer is read, so that an exception can carry it.
 */
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// Ends a read at a value of the wrong kind. Readers that are not given the request pass {}, and
// the exception then carries an empty request text.
[[noreturn]] void Refuse(const QString& entry, const std::string& request) {
  throw CoreRefusedException(entry, QString::fromStdString(request));
}

// Ends a read at a needed field that is absent or unusable. The field may be a dotted path such as
// readiness.kind, which tells where in the answer it was expected.
[[noreturn]] void Missing(const QString& entry, const QString& field, const std::string& request) {
  throw CoreRefusedException::MissingField(entry, field, QString::fromStdString(request));
}

// An object member that must be an object.
const Json& ObjectField(const Json& object, const char* key, const QString& entry, const std::string& request) {
  // A null or a value of another kind counts as missing here, not as refused. The result refers
  // into the parsed answer, so callers keep that answer in a local while they read.
  const Json* value = Member(object, key);
  if (value == nullptr || !value->is_object()) Missing(entry, QString::fromUtf8(key), request);
  return *value;
}

// An array member that may be absent; another kind is refused.
const Json& ArrayOrEmpty(const Json& object, const char* key, const QString& entry) {
  // The function returns a reference, so the empty case needs an array that outlives the call; a
  // plain local would leave the reference dangling.
  static const Json empty = Json::array();
  const Json* value = Member(object, key);
  if (value == nullptr || value->is_null()) return empty;
  if (!value->is_array()) Refuse(entry, {});
  return *value;
}

// The fallback is a null QString rather than an empty one, which keeps "not given" apart from
// "given but empty".
QString OptionalText(const Json& object, const char* key, const QString& entry) {
  return Optional<QString>(object, key, QString(), entry, {});
}

// RouteModel has no field for "system", so the models written here go out with it set to false.
Request ModelNodes(const QList<RouteModel>& models) {
  Request nodes = Request::array();
  for (const RouteModel& model : models) {
    nodes.push_back({{"id", Node(model.Id)}, {"bytes", model.Bytes}, {"routes", Nodes(model.Routes)}, {"system", false}});
  }
  return nodes;
}

// Optional parts keep their keys and go out as JSON null when unset. For preparationModels this
// separates an unset list (null) from a list that is set but empty ([]).
Request EntryNode(const TranslationDirectionEntry& direction) {
  return {{"from", Node(direction.From)},
          {"to", Node(direction.To)},
          {"kind", Node(direction.Kind)},
          {"models", ModelNodes(direction.Models)},
          {"progress", direction.Progress ? Request(*direction.Progress) : Request()},
          {"reason", Node(direction.Reason)},
          {"diagnostic", Node(direction.Diagnostic)},
          {"preparationModels", direction.PreparationModels ? ModelNodes(*direction.PreparationModels) : Request()},
          {"routeModelIDs", Nodes(direction.RouteModelIDs)}};
}

// Reads a table of language code to row. A table that is absent or not an object gives an empty
// map, and entries that are not objects are skipped, but an entry that is an object must satisfy
// Row or the whole read throws. The map sorts by code, so the order of the answer is not kept.
QMap<QString, TranslationLanguageSummary> Rows(const Json& answer, const char* key, const QString& entry,
                                               const std::string& request) {
  QMap<QString, TranslationLanguageSummary> rows;
  const Json* object = Member(answer, key);
  if (object == nullptr || !object->is_object()) return rows;
  for (const auto& [code, row] : object->items()) {
    if (row.is_object()) rows.insert(QString::fromStdString(code), Row(row, entry, request));
  }
  return rows;
}

}  // namespace

// The cell is a function-local static: it is made on the first call and reused by later ones.
char* pelko_translation_languages_apply(const std::string& request) {
  static EntryCell cell("pelko_translation_languages_apply");
  return cell.Call(request);
}

char* pelko_translation_languages_direction(const std::string& request) {
  static EntryCell cell("pelko_translation_languages_direction");
  return cell.Call(request);
}

// This entry serves two requests: TranslationLanguagesDirections sends it the action "directions",
// and TranslationLanguagesSummary sends it the full entries without an action.
char* pelko_translation_languages_summary(const std::string& request) {
  static EntryCell cell("pelko_translation_languages_summary");
  return cell.Call(request);
}

// Null elements and pairs without two text ends are dropped, so the list can be shorter than the
// array. An element of another kind refuses the whole array. For example, [null, {"from":"en"},
// {"from":"en","to":"de"}] gives the single direction en to de, while [5] throws.
QList<LanguageDirection> Directions(const Json& array, const QString& entry) {
  QList<LanguageDirection> directions;
  if (!array.is_array()) Refuse(entry, {});
  for (const Json& element : array) {
    if (element.is_null()) continue;
    if (!element.is_object()) Refuse(entry, {});
    const Json* from = Member(element, "from");
    const Json* to = Member(element, "to");
    if (from == nullptr || to == nullptr || !from->is_string() || !to->is_string()) continue;
    directions.append({QString::fromStdString(from->get<std::string>()), QString::fromStdString(to->get<std::string>())});
  }
  return directions;
}

// A null node gives no model, which lets the callers skip it inside a list; a node that is neither
// null nor an object is refused.
std::optional<RouteModel> RouteModelOf(const Json& node, const QString& entry) {
  if (node.is_null()) return std::nullopt;
  if (!node.is_object()) Refuse(entry, {});
  RouteModel model{OptionalText(node, "id", entry), Optional<std::int64_t>(node, "bytes", 0, entry, {}), {}};
  // An absent id becomes an empty text, so code after this line need not tell null from empty.
  if (model.Id.isNull()) model.Id = QStringLiteral("");
  for (const Json& route : ArrayOrEmpty(node, "routes", entry)) {
    // A null route is kept as an empty text instead of being dropped, so Routes has as many
    // entries as the array and positions still match: ["x", null] gives two entries.
    if (route.is_null()) model.Routes.append(QStringLiteral(""));
    else if (route.is_string()) model.Routes.append(QString::fromStdString(route.get<std::string>()));
    else Refuse(entry, {});
  }
  return model;
}

// Absent lists read as empty and absent flags as false, so {} gives a valid record. The values
// must follow the order of the struct's fields: the four lists share one type, and swapping two of
// them would still compile.
TranslationDirectionAvailability Availability(const Json& object, const QString& entry) {
  return {Directions(ArrayOrEmpty(object, "supported", entry), entry),
          Directions(ArrayOrEmpty(object, "unavailable", entry), entry),
          Directions(ArrayOrEmpty(object, "unchecked", entry), entry),
          Directions(ArrayOrEmpty(object, "ready", entry), entry),
          Optional<bool>(object, "hasLimitations", false, entry, {}),
          Optional<bool>(object, "isPartiallyReady", false, entry, {}),
          Optional<bool>(object, "hasNoSupportedDirections", false, entry, {})};
}

// Reads both the rows of single languages and the overall summary. The objects "readiness" and
// "availability" and the text readiness.kind are required; the lists and localBytes have
// fallbacks.
TranslationLanguageSummary Row(const Json& object, const QString& entry, const std::string& request) {
  const Json& readiness = ObjectField(object, "readiness", entry, request);
  QList<RouteModel> models;
  for (const Json& node : ArrayOrEmpty(object, "models", entry)) {
    if (auto model = RouteModelOf(node, entry)) models.append(std::move(*model));
  }
  const Json& availability = ObjectField(object, "availability", entry, request);
  const Json* kind = Member(readiness, "kind");
  if (kind == nullptr || !kind->is_string()) Missing(entry, QStringLiteral("readiness.kind"), request);
  TranslationLanguageSummary summary;
  // Bytes and progress stay optional, so a value that was not given does not turn into 0.
  summary.Readiness = {QString::fromStdString(kind->get<std::string>()),
                       detail::Field<std::int64_t>(readiness, "bytes", entry, request),
                       detail::Field<double>(readiness, "progress", entry, request), OptionalText(readiness, "key", entry)};
  summary.Models = std::move(models);
  summary.LocalBytes = Optional<std::int64_t>(object, "localBytes", 0, entry, request);
  summary.SystemDirections = Directions(ArrayOrEmpty(object, "systemDirections", entry), entry);
  summary.UnsupportedDirections = Directions(ArrayOrEmpty(object, "unsupportedDirections", entry), entry);
  summary.UncheckedDirections = Directions(ArrayOrEmpty(object, "uncheckedDirections", entry), entry);
  summary.Availability = Availability(availability, entry);
  return summary;
}

// Sends the current selection with an action and returns the selection the core answers with; the
// one passed in is not changed. The four parts of the answer are required, so a partial answer
// throws instead of being mixed with old values.
LanguagesSelection TranslationLanguagesApply(const QString& action, const LanguagesSelection& selection,
                                             const QString& language, const QString& interfaceLanguage,
                                             bool interfaceDefaults) {
  const QString entry = QStringLiteral("pelko_translation_languages_apply");
  Json style = Json::object();
  // An empty style goes out as {}. Parsing runs with exceptions off and gives a discarded value
  // for bad text, which becomes std::invalid_argument before the core is called.
  if (!selection.Style.isEmpty()) {
    style = Json::parse(selection.Style.toStdString(), nullptr, false);
    if (style.is_discarded()) throw std::invalid_argument("style");
  }
  Request body = {{"action", Node(action)},
                  {"language", Node(language)},
                  {"interfaceLanguage", Node(interfaceLanguage)},
                  {"selection",
                   {{"style", style},
                    {"subtitleTarget", Node(selection.SubtitleTarget)},
                    {"hoverDirection", {{"from", Node(selection.HoverFrom)}, {"to", Node(selection.HoverTo)}}}}}};
  // The key is left out when the flag is false, not sent as false.
  if (interfaceDefaults) body["interfaceDefaults"] = true;
  const std::string request = Written(body);
  const Json answer = Answer(pelko_translation_languages_apply(request), entry, request);
  const Json& answeredStyle = ObjectField(answer, "style", entry, request);
  const Json& hover = ObjectField(answer, "hoverDirection", entry, request);
  const QString subtitle = Required<QString>(answer, "subtitleTarget", entry, request);
  // Both ends are read from the inner object but reported under their dotted names, so an
  // exception says hoverDirection.from and not just "from".
  const auto hoverEnd = [&](const char* key, const char* name) {
    const auto value = detail::Field<QString>(hover, key, entry, request);
    if (!value) Missing(entry, QString::fromUtf8(name), request);
    return *value;
  };
  const QString from = hoverEnd("from", "hoverDirection.from");
  const QString to = hoverEnd("to", "hoverDirection.to");
  // The style is written again in compact form, so its text can differ from the one passed in even
  // when the content is equal: {"a": 1} becomes {"a":1}.
  return {QString::fromStdString(answeredStyle.dump()), subtitle, from, to};
}

// Both ends must be in the answer; neither falls back to the end that was sent.
LanguageDirection TranslationLanguagesDirection(const LanguageDirection& direction, const QStringList& languages) {
  const QString entry = QStringLiteral("pelko_translation_languages_direction");
  const std::string request =
      Written(Request{{"direction", {{"from", Node(direction.From)}, {"to", Node(direction.To)}}}, {"languages", Nodes(languages)}});
  const Json answer = Answer(pelko_translation_languages_direction(request), entry, request);
  return {Required<QString>(answer, "from", entry, request), Required<QString>(answer, "to", entry, request)};
}

QList<LanguageDirection> TranslationLanguagesDirections(const QStringList& languages) {
  const QString entry = QStringLiteral("pelko_translation_languages_summary");
  const std::string request = Written(Request{{"action", "directions"}, {"languages", Nodes(languages)}});
  const Json answer = Answer(pelko_translation_languages_summary(request), entry, request);
  const Json* directions = Member(answer, "directions");
  // Absent and null are reported as a missing field. Another kind that is not an array passes this
  // check and is refused by Directions.
  if (directions == nullptr || directions->is_null()) Missing(entry, QStringLiteral("directions"), request);
  return Directions(*directions, entry);
}

// The languages, directions, summary and modelUsers of the answer are required, and the first one
// that is missing ends the read, so no half-filled record is returned.
TranslationLanguagesSummaryRecord TranslationLanguagesSummary(const QStringList& languages,
                                                              const QList<TranslationDirectionEntry>& directions,
                                                              bool catalogIsComplete, const QString& mode) {
  const QString entry = QStringLiteral("pelko_translation_languages_summary");
  Request entries = Request::array();
  for (const auto& direction : directions) entries.push_back(EntryNode(direction));
  const std::string request = Written(Request{{"languages", Nodes(languages)},
                                      {"catalogIsComplete", catalogIsComplete},
                                      {"mode", Node(mode)},
                                      {"directions", std::move(entries)}});
  const Json answer = Answer(pelko_translation_languages_summary(request), entry, request);
  TranslationLanguagesSummaryRecord record;
  const Json* answeredLanguages = Member(answer, "languages");
  if (answeredLanguages == nullptr || !answeredLanguages->is_array()) Missing(entry, QStringLiteral("languages"), request);
  record.Languages = ToList(*answeredLanguages, entry, request);
  const Json* answeredDirections = Member(answer, "directions");
  if (answeredDirections == nullptr || !answeredDirections->is_array()) Missing(entry, QStringLiteral("directions"), request);
  for (const Json& element : *answeredDirections) {
    if (!element.is_object()) continue;
    const Json *from = Member(element, "from"), *to = Member(element, "to"), *kind = Member(element, "kind");
    // An element without three text fields is skipped. Since insert replaces the value of an equal
    // key, the last of two elements with the same from and to decides the kind.
    if (!from || !to || !kind || !from->is_string() || !to->is_string() || !kind->is_string()) continue;
    record.DirectionKinds.insert({QString::fromStdString(from->get<std::string>()), QString::fromStdString(to->get<std::string>())},
                                 QString::fromStdString(kind->get<std::string>()));
  }
  const Json& summary = ObjectField(answer, "summary", entry, request);
  const Json& users = ObjectField(answer, "modelUsers", entry, request);
  for (const auto& [id, used] : users.items()) {
    // A model whose value is not an array is left out of the map, while a model with an empty
    // array stays in it with no directions.
    if (used.is_array()) record.ModelUsers.insert(QString::fromStdString(id), Directions(used, entry));
  }
  record.Summary = Row(summary, entry, request);
  // Unlike the summary, these two tables may be absent and then stay empty. CatalogIsComplete
  // keeps its default here, whatever was sent in the request.
  record.Rows = Rows(answer, "rows", entry, request);
  record.Candidates = Rows(answer, "candidates", entry, request);
  return record;
}

PELKO_REQUEST_STUB(pelko_cyrillic_decisive_language)
PELKO_REQUEST_STUB(pelko_cyrillic_language_switched)

QString DecisiveLanguage(const QString& text) {
  // Null and empty differ here: a null text throws before the core is called, while an empty one
  // is sent.
  if (text.isNull()) throw std::invalid_argument("text");
  const QString entry = QStringLiteral("pelko_cyrillic_decisive_language");
  const std::string request = Written(Request{{"text", Node(text)}});
  // An answer without "language" reads as undecided, not as an error.
  return Optional<QString>(Answer(pelko_cyrillic_decisive_language(request), entry, request), "language",
                           QStringLiteral(""), entry, request);
}

bool LanguageSwitched(const QString& input, const QString& output) {
  if (input.isNull()) throw std::invalid_argument("input");
  if (output.isNull()) throw std::invalid_argument("output");
  const QString entry = QStringLiteral("pelko_cyrillic_language_switched");
  const std::string request = Written(Request{{"input", Node(input)}, {"output", Node(output)}});
  // The verdict is required, so an answer without it throws instead of passing for "not switched".
  return Required<bool>(Answer(pelko_cyrillic_language_switched(request), entry, request), "switched", entry, request);
}

}  // namespace CoreBridge
