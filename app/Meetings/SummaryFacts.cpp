/*
 * Turns the facts parsed from a transcript window into entries for the fact layer, and picks the
 * current entries out of such a layer. Living ties each fact to its cited lines and sets both
 * supersession links to null, which is the state Current looks for. Malformed input shortens the
 * result instead of raising an error.
 */
#include "Meetings/SummaryFacts.h"

#include <QtCore/QHash>
#include <QtCore/QUuid>

namespace SummaryFacts {
namespace {

using Json = nlohmann::json;

Json TextOrEmpty(const Json& fact, const char* key) {
  const auto found = fact.find(key);
  return found != fact.end() && found->is_string() ? *found : Json("");
}

// Ids that are not strings are skipped. The line's end offset serves as both start and end, so a
// line ending at 12.5 gives 12.5 twice; an id missing from `ends` gets 0 but still counts as
// evidence.
Json Evidence(const Json& fact, const QHash<QString, double>& ends) {
  Json evidence = Json::array();
  // The core cites a fact's lines by their ids.
  const auto cited = fact.find("evidence");
  if (cited == fact.end() || !cited->is_array()) return evidence;
  for (const Json& id : *cited) {
    if (!id.is_string()) continue;
    const double end = ends.value(QString::fromStdString(id.get<std::string>()), 0);
    evidence.push_back(
        Json{{"lineID", id}, {"startOffset", end}, {"endOffset", end}, {"excerpt", TextOrEmpty(fact, "excerpt")}});
  }
  return evidence;
}

}  // namespace

Json Words(const Json& node) { return node.is_string() ? node : Json(nullptr); }

Json Living(const Json& parsedFacts, const QList<CoreBridge::MeetingLineRef>& lineEnds) {
  QHash<QString, double> ends;
  for (const auto& line : lineEnds) ends.insert(line.Id, line.EndOffset);
  Json living = Json::array();
  if (!parsedFacts.is_array()) return living;
  for (const Json& fact : parsedFacts) {
    if (!fact.is_object()) continue;
    Json evidence = Evidence(fact, ends);
    // A fact that cites no line is left out, so each entry returned has at least one piece of
    // evidence.
    if (evidence.empty()) continue;
    const auto created = fact.find("createdAt");
    Json entry = Json::object();
    // The meeting record keeps only facts whose id is a UUID text, hyphens included.
    entry["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    entry["kind"] = TextOrEmpty(fact, "kind");
    entry["subjectKey"] = TextOrEmpty(fact, "subjectKey");
    entry["text"] = TextOrEmpty(fact, "text");
    entry["owner"] = Words(fact.value("owner", Json()));
    entry["deadline"] = Words(fact.value("deadline", Json()));
    entry["evidence"] = std::move(evidence);
    entry["createdAt"] = created != fact.end() && created->is_number() ? *created : Json(0);
    entry["supersedes"] = nullptr;
    entry["supersededByID"] = nullptr;
    living.push_back(std::move(entry));
  }
  return living;
}

Json Current(const QString& factLayerText) {
  Json current = Json::array();
  // With exceptions off, unreadable text gives a discarded value, which is not an object and so
  // yields an empty array.
  const Json layer = Json::parse(factLayerText.toStdString(), nullptr, false);
  if (!layer.is_object()) return current;
  const auto facts = layer.find("facts");
  if (facts == layer.end() || !facts->is_array()) return current;
  for (const Json& fact : *facts) {
    if (!fact.is_object()) continue;
    // A missing key counts the same as null.
    const auto superseded = fact.find("supersededByID");
    if (superseded == fact.end() || superseded->is_null()) current.push_back(fact);
  }
  return current;
}

}  // namespace SummaryFacts
