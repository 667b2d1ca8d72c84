/*
 * Asks the core for credit texts, for the layout of a credit and for the AI disclosure, and turns
 * the JSON answers into Qt strings, lists and records. Requests are written to a local string that
 * also accompanies each answer as it is read, so a refusal can carry the request that led to it.
 * The readers differ in strictness: the credit list drops null and empty entries, while a layout
 * keeps a null line as an empty one.
 */
#include "Foundation/CoreBridge/Credits.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// A text member of a line; empty when the line is null or the member absent or null.
QString LineText(const Json& line, const char* member, const QString& entry, const std::string& request) {
  if (line.is_null()) return QString();
  // Any other kind, such as a bare string or a number, refuses the whole layout instead of giving
  // an empty text.
  if (!line.is_object()) throw CoreRefusedException(entry, QString::fromStdString(request));
  return Optional<QString>(line, member, QString(), entry, request);
}

}  // namespace

char* pelko_attribution_intelligence(const std::string& request) {
  static EntryCell cell("pelko_attribution_intelligence");
  return cell.Call(request);
}

char* pelko_attribution_all_credits(const std::string& request) {
  static EntryCell cell("pelko_attribution_all_credits");
  return cell.Call(request);
}

char* pelko_credit_layout(const std::string& request) {
  static EntryCell cell("pelko_credit_layout");
  return cell.Call(request);
}

char* pelko_ai_disclosure_required(const std::string& request) {
  static EntryCell cell("pelko_ai_disclosure_required");
  return cell.Call(request);
}

char* pelko_ai_disclosure_constants(const std::string& request) {
  static EntryCell cell("pelko_ai_disclosure_constants");
  return cell.Call(request);
}

QString IntelligenceCredit(const Json& manifest, const QString& language) {
  // Only null is stopped here; an empty object or another kind of value goes on to the core.
  if (manifest.is_null()) throw std::invalid_argument("manifest");
  const std::string request = Written(Request{{"manifest", manifest}, {"language", Node(language)}});
  return Text(pelko_attribution_intelligence(request), QStringLiteral("pelko_attribution_intelligence"), request);
}

QStringList AllCredits(const QString& engine, const QMap<QString, QString>& links, const Json& manifests,
                       const Json& intelligenceManifests, const QString& language) {
  if (manifests.is_null()) throw std::invalid_argument("manifests");
  if (intelligenceManifests.is_null()) throw std::invalid_argument("intelligenceManifests");
  const QString entry = QStringLiteral("pelko_attribution_all_credits");
  // Starting from an object rather than a default value makes an empty map travel as {} and not as
  // null.
  Json linkObject = Json::object();
  for (auto link = links.begin(); link != links.end(); ++link) {
    // Null and empty differ here: QString() is sent as null, while a non-null empty string is sent
    // as "".
    linkObject[link.key().toStdString()] = link.value().isNull() ? Json() : Json(link.value().toStdString());
  }
  const std::string request = Written(Request{{"language", Node(language)},
                                   {"engine", Node(engine)},
                                   {"links", std::move(linkObject)},
                                   {"manifests", manifests},
                                   {"intelligenceManifests", intelligenceManifests}});
  // Parsing with exceptions off turns malformed text into a discarded value, which fails the array
  // test below and so gives an empty list.
  const Json answer = Json::parse(Take(pelko_attribution_all_credits(request), entry, request), nullptr, false);
  QStringList credits;
  if (!answer.is_array()) return credits;
  // Order is kept and gaps are closed: ["A", null, "", "B"] gives A and B. An element of another
  // kind, as in ["A", 5], throws, and the texts gathered so far are lost.
  for (const Json& credit : answer) {
    if (credit.is_null()) continue;
    if (!credit.is_string()) throw CoreRefusedException(entry, QString::fromStdString(request));
    if (!credit.get_ref<const std::string&>().empty()) credits.append(QString::fromStdString(credit.get<std::string>()));
  }
  return credits;
}

CreditLayoutRecord CreditLayout(const QString& markdown) {
  const QString entry = QStringLiteral("pelko_credit_layout");
  const std::string request = Written(Request{{"markdown", Node(markdown)}});
  const Json answer = Answer(pelko_credit_layout(request), entry, request);
  CreditLayoutRecord layout;
  for (const Json& line : RequiredArray(answer, "lines", entry, request)) {
    // The kind decides where the value is read from: a labeled line takes "value", any other takes
    // "text". The label is read in both cases, so {"kind":"labeled","label":"Model","value":"X"}
    // gives Model and X, and {"text":"Y"} gives an empty label and Y.
    const bool labeled = LineText(line, "kind", entry, request) == QStringLiteral("labeled");
    layout.Lines.push_back({LineText(line, "label", entry, request),
                            LineText(line, labeled ? "value" : "text", entry, request)});
  }
  layout.Title = Optional<QString>(answer, "title", QString(), entry, request);
  layout.Footnote = Optional<QString>(answer, "footnote", QString(), entry, request);
  return layout;
}

bool AiDisclosureRequired(std::int32_t tokenCount) {
  const QString entry = QStringLiteral("pelko_ai_disclosure_required");
  const std::string request = Written(Request{{"tokenCount", tokenCount}});
  return Required<bool>(Answer(pelko_ai_disclosure_required(request), entry, request), "required", entry, request);
}

QString AiDisclosureText(const QString& language) {
  const QString entry = QStringLiteral("pelko_ai_disclosure_constants");
  const std::string request = Written(Request{{"language", Node(language)}});
  return Required<QString>(Answer(pelko_ai_disclosure_constants(request), entry, request), "disclosure", entry, request);
}

}  // namespace CoreBridge
