#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

// The prose of a summary: the numbered facts shown to the model, the instructions for the three
// prose shapes ("paragraphs", "chapters", "letter"), the tolerant reading of the model's answer
// and the check of every unit against the facts it cites. Stateless.
namespace SummaryProse {

struct Fact {
  QString Id;
  QString Kind;
  QString Text;
  bool operator==(const Fact&) const = default;
};

struct Unit {
  QString Title;
  QString Text;
  QString Decided;
  QStringList FactIds;  // in citation order; may repeat
  bool operator==(const Unit&) const = default;
};

struct Composed {
  QString Shape;
  QList<Unit> Units;  // never empty
  bool operator==(const Composed&) const = default;
};

QList<Fact> FactsOf(const QString& factsText);
// (instructions, user message); an unknown shape throws std::out_of_range.
std::pair<QString, QString> Prompt(const QList<Fact>& facts, const QString& language, const QString& detail,
                                   const QString& shape);
std::optional<Composed> Parse(const QString& answer, const QList<Fact>& facts, const QString& shape);
QStringList ResolvedIds(const nlohmann::json& node, const QList<Fact>& facts);
// The problems found, in Russian; none means the prose is accepted.
QStringList Validate(const Composed& composed, const QList<Fact>& facts, const QString& language);
// At most 60 characters, then "…".
QString Head(const QString& text);
// The form kept on the summary run: {"shape", "units": [{"title", "text", "decided", "factIDs"}]}.
nlohmann::json ToJson(const Composed& composed);

}  // namespace SummaryProse
