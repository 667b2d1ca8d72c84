/*
 * Builds the prompt that asks the model for prose over numbered facts, reads the answer back and
 * checks it. FactsOf fixes the order of the facts, Prompt shows each one's position as its number,
 * and Parse turns cited numbers back into fact ids through ResolvedIds. The same unchanged list
 * must therefore go to both Prompt and Parse, or citations point at the wrong facts. Validate then
 * compares each unit with the texts of the facts it cites, and ToJson gives the form to keep.
 */
#include "Meetings/SummaryProse.h"

#include <QtCore/QHash>

#include <stdexcept>

#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"

namespace SummaryProse {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// The fixed wording for one prose shape. Opener and TailBefore both end just where the language
// name is inserted, so their trailing space matters.
struct ShapeTexts {
  QString Name;
  QString Opener;
  QString TailBefore;  // the tail is TailBefore + language name + TailAfter
  QString TailAfter;
};

// clang-format off
const QList<ShapeTexts>& Shapes() {
  // Built on the first call and kept for the life of the program, so the pointers ShapeOf returns
  // stay valid. The JSON keys named in these instructions must agree with KeysOf and with
  // "factIDs" in Parse; a key changed in one place only makes Parse drop units, lose their text or
  // reject the answer.
  static const QList<ShapeTexts> shapes{
    {u"paragraphs"_s, u"You write a short narrative essay summarizing a meeting, using a numbered list of facts already extracted from it. Respond with ONLY a JSON object, no prose, no code fences. Key \"paragraphs\": an array of objects with fields \"text\" and \"factIDs\" (array of the bracketed fact numbers, as strings, that this paragraph draws from). Every paragraph MUST cite at least one id from factIDs. Do not introduce any number, name, date, or amount that is not present in the facts you cite for that specific paragraph — if a fact does not give you a detail, do not invent one. Cover every fact at least once across all paragraphs, in a natural order — usually the order the facts are listed in. Write \"text\" in "_s, u"\n\nWrite every \"text\" in "_s, u". Respond with a JSON object only — the paragraphs, wrapped in {\"paragraphs\": [...]}, nothing else."_s},
    {u"chapters"_s, u"You group a meeting's already-extracted, numbered facts into topic chapters. Respond with ONLY a JSON object, no prose, no code fences. Key \"chapters\": an array of objects with fields \"title\" (a short topic name), \"discussed\" (a narrative paragraph — what was said about this topic), \"decided\" (a narrative paragraph — what was decided about this topic, or an empty string if nothing was decided), and \"factIDs\" (array of the bracketed fact numbers, as strings, this chapter draws from). Every chapter MUST cite at least one id from factIDs. Do not introduce any number, name, date, or amount that is not present in the facts you cite for that specific chapter — if a fact does not give you a detail, do not invent one. Cover every fact at least once across all chapters, grouped by topic, not by the order facts are listed in — group facts that are about the same subject into the same chapter even if they came from different parts of the meeting. Write \"title\", \"discussed\", and \"decided\" in "_s, u"\n\nWrite every \"title\", \"discussed\", and \"decided\" in "_s, u". Respond with a JSON object only — the chapters, wrapped in {\"chapters\": [...]}, nothing else."_s},
    {u"letter"_s, u"You write a short follow-up letter to a meeting's participants, using a numbered list of facts already extracted from it — every fact given to you is already scoped to decisions, action items, and open questions only, nothing else. Respond with ONLY a JSON object, no prose, no code fences. Key \"sections\": an array of objects with fields \"title\" (a short section name, such as what was agreed, what to do next, or what is still open), \"text\" (a narrative paragraph covering that section), and \"factIDs\" (array of the bracketed fact numbers, as strings, this section draws from). Every section MUST cite at least one id from factIDs. Do not introduce any number, name, date, or amount that is not present in the facts you cite for that specific section — if a fact does not give you a detail, do not invent one. Cover every fact at least once across all sections, grouped in whatever order reads best as a letter — decisions first is usually right, but follow the facts, not a fixed template. Write \"title\" and \"text\" in "_s, u"\n\nWrite every \"title\" and \"text\" in "_s, u". Respond with a JSON object only — the sections, wrapped in {\"sections\": [...]}, nothing else."_s},  };
  return shapes;
}
// clang-format on

const ShapeTexts* ShapeOf(const QString& shape) {
  for (const ShapeTexts& texts : Shapes()) {
    if (texts.Name == shape) return &texts;
  }
  return nullptr;
}

// The answer's array key and the keys of a unit's title, text and decided parts ("" for none).
struct ShapeKeys {
  const char* Array;
  const char* Title;
  const char* Text;
  const char* Decided;
};

// An empty key marks a part the shape does not have, and TextAt reads it as an empty string. For
// "chapters" the main text comes from "discussed", so Unit::Text is filled for that shape too.
std::optional<ShapeKeys> KeysOf(const QString& shape) {
  if (shape == u"paragraphs"_s) return ShapeKeys{"paragraphs", "", "text", ""};
  if (shape == u"chapters"_s) return ShapeKeys{"chapters", "title", "discussed", "decided"};
  if (shape == u"letter"_s) return ShapeKeys{"sections", "title", "text", ""};
  return std::nullopt;
}

QString TextAt(const Json& object, const char* key) {
  if (*key == '\0') return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Models write citations in several forms, so 2, 2.0, "2" and " 2 " all give 2. A fraction such as
// 2.5, or text such as "[2]" or "2a", gives no number.
std::optional<qint64> CitedNumber(const Json& id) {
  if (id.is_number_integer()) return id.get<qint64>();
  if (id.is_number_float()) {
    const double value = id.get<double>();
    if (value == static_cast<double>(static_cast<qint64>(value))) return static_cast<qint64>(value);
    return std::nullopt;
  }
  if (!id.is_string()) return std::nullopt;
  bool whole = false;
  const qint64 value = QString::fromStdString(id.get<std::string>()).trimmed().toLongLong(&whole);
  return whole ? std::optional<qint64>(value) : std::nullopt;
}

// Appends up to two problems for one part of a unit: details the cited facts do not support, and
// text in the wrong language. With `reportInvented` false only the language is reported.
void Ground(const QString& part, const QString& text, const QStringList& cited, const QString& language,
            bool reportInvented, QStringList& problems) {
  const CoreBridge::ProseGroundingRecord grounding = CoreBridge::SummaryProseGrounding(text, cited, language);
  if (reportInvented && !grounding.Invented.isEmpty()) {
    problems.append(part + u" выдумывает "_s + grounding.Invented.join(u", "_s));
  }
  if (!grounding.LanguageMatches) problems.append(part + u" не на языке вывода: «"_s + Head(text) + u"»"_s);
}

}  // namespace

QString Head(const QString& text) { return text.size() > 60 ? text.left(60) + u"…"_s : text; }

QList<Fact> FactsOf(const QString& factsText) {
  QList<Fact> facts;
  const Json root = Json::parse(factsText.toStdString(), nullptr, false);
  if (!root.is_array()) return facts;
  for (const Json& element : root) {
    if (!element.is_object()) continue;
    // Blank facts are dropped before numbering: of three facts with a blank second one, the third
    // becomes number 1.
    const QString text = TextAt(element, "text");
    if (text.trimmed().isEmpty()) continue;
    facts.append({TextAt(element, "id"), TextAt(element, "kind"), text});
  }
  return facts;
}

// Puts the language name into both the instructions and the end of the user message, so the model
// meets it again after the facts, however long their list is.
std::pair<QString, QString> Prompt(const QList<Fact>& facts, const QString& language, const QString& detail,
                                   const QString& shape) {
  const ShapeTexts* texts = ShapeOf(shape);
  if (texts == nullptr) throw std::out_of_range("shape: unknown prose shape");
  const QString promptName = CoreBridge::SummaryOutputLanguage(language).PromptName;
  // A language for which the core has no prompt name goes into the prompt as it was given.
  const QString name = promptName.isEmpty() ? language : promptName;
  const QString guidance = CoreBridge::SummaryProseGuidance(detail, language, shape);
  QStringList lines;
  for (qsizetype i = 0; i < facts.size(); ++i) {
    // Numbers start at 0, matching the range check in ResolvedIds. The number is filled in before
    // the fact is appended, so a "%1" inside a fact's text stays as it is.
    lines.append(u"[%1] "_s.arg(i) + facts[i].Kind + u": "_s + facts[i].Text);
  }
  return {texts->Opener + name + u", whatever language the facts themselves are written in. "_s + guidance,
          u"Facts:\n"_s + lines.join(u"\n"_s) + texts->TailBefore + name + texts->TailAfter};
}

// Numbers outside the list are dropped and the rest keep their order and repeats: with three
// facts, [0, "2", 3] gives the ids of the first and the third. A node that is not an array gives
// no ids.
QStringList ResolvedIds(const Json& node, const QList<Fact>& facts) {
  QStringList ids;
  if (!node.is_array()) return ids;
  for (const Json& id : node) {
    const std::optional<qint64> number = CitedNumber(id);
    if (number && *number >= 0 && *number < facts.size()) ids.append(facts[*number].Id);
  }
  return ids;
}

std::optional<Composed> Parse(const QString& answer, const QList<Fact>& facts, const QString& shape) {
  // Cutting from the first opening brace to the last closing one removes code fences and remarks
  // around the object. A stray brace in such a remark widens the cut, and the parse below then
  // gives no object.
  const qsizetype open = answer.indexOf(u'{');
  const qsizetype close = answer.lastIndexOf(u'}');
  if (open < 0 || close <= open) return std::nullopt;
  const Json root = Json::parse(answer.mid(open, close - open + 1).toStdString(), nullptr, false);
  const std::optional<ShapeKeys> keys = KeysOf(shape);
  if (!root.is_object() || !keys) return std::nullopt;
  const auto units = root.find(keys->Array);
  if (units == root.end() || !units->is_array()) return std::nullopt;
  Composed composed{shape, {}};
  for (const Json& unit : *units) {
    if (!unit.is_object()) continue;
    const auto cited = unit.find("factIDs");
    // A unit left without a resolvable citation is dropped, as there would be no fact to check it
    // against. Other units of the same answer are kept.
    QStringList ids = cited == unit.end() ? QStringList() : ResolvedIds(*cited, facts);
    if (ids.isEmpty()) continue;
    composed.Units.append({TextAt(unit, keys->Title), TextAt(unit, keys->Text), TextAt(unit, keys->Decided), std::move(ids)});
  }
  // Keeps the promise that a Composed returned from here has at least one unit; an answer with
  // none counts as unreadable.
  if (composed.Units.isEmpty()) return std::nullopt;
  return composed;
}

// Gathers the problems of all units instead of stopping at the first, so the caller sees the whole
// list.
QStringList Validate(const Composed& composed, const QList<Fact>& facts, const QString& language) {
  if (composed.Units.isEmpty()) return {u"пустой ответ — ни одной единицы"_s};
  QHash<QString, QString> texts;
  for (const Fact& fact : facts) {
    // The first fact with a given id supplies its text. Facts without an id are not entered, so a
    // unit citing one is reported as citing an unknown fact.
    if (!fact.Id.isEmpty() && !texts.contains(fact.Id)) texts.insert(fact.Id, fact.Text);
  }
  QStringList problems;
  for (const Unit& unit : composed.Units) {
    QStringList cited;
    bool unknown = false;
    for (const QString& id : unit.FactIds) {
      if (texts.contains(id)) {
        cited.append(texts.value(id));
      } else {
        unknown = true;
      }
    }
    // One unknown id is enough to report the unit and skip its other checks, since the gathered
    // texts would cover only part of what it cites.
    if (unknown) {
      problems.append(u"единица ссылается на факт, которого нет в слое: «"_s +
                      Head(unit.Title.isEmpty() ? unit.Text : unit.Title) + u"»"_s);
      continue;
    }
    // A title is checked for its language only, while the text and the decided part must also add
    // nothing to the cited facts. An empty title or decided part is skipped, but the text is
    // always checked.
    if (!unit.Title.isEmpty()) Ground(u"заголовок"_s, unit.Title, cited, language, false, problems);
    Ground(u"текст"_s, unit.Text, cited, language, true, problems);
    if (!unit.Decided.isEmpty()) Ground(u"«решили»"_s, unit.Decided, cited, language, true, problems);
  }
  return problems;
}

// Each unit gets all four keys; a part its shape does not have is written as an empty string, so a
// reader need not know the shape to find the keys.
Json ToJson(const Composed& composed) {
  Json units = Json::array();
  for (const Unit& unit : composed.Units) {
    Json ids = Json::array();
    for (const QString& id : unit.FactIds) ids.push_back(id.toStdString());
    units.push_back({{"title", unit.Title.toStdString()},
                     {"text", unit.Text.toStdString()},
                     {"decided", unit.Decided.toStdString()},
                     {"factIDs", std::move(ids)}});
  }
  return {{"shape", composed.Shape.toStdString()}, {"units", std::move(units)}};
}

}  // namespace SummaryProse
