/*
 * Writes a typo request for one word as the engine's JSON and reads the answer back into a
 * decision. The same word may go through several turns: an "ask" or "score" answer names what has
 * to be found out, and the next request carries it in its optional members. Answers that lack
 * something needed to act on them give none.
 */
#include "SmartKeyboard/SmartKeyboardTypo.h"

using CoreBridge::Json;

namespace {

std::optional<QString> TypoText(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

// One member that is not text spoils the whole list. Skipping it would shift the later ones, and
// scores are matched to candidates by position.
std::optional<QStringList> TypoTextList(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return std::nullopt;
  QStringList texts;
  for (const Json& member : *found) {
    if (!member.is_string()) return std::nullopt;
    texts << QString::fromStdString(member.get<std::string>());
  }
  return texts;
}

// A deleteCount of 0 is valid and makes the edit a plain insertion; a negative or fractional one
// gives none.
std::optional<SmartKeyboardTypoEdit> TypoEditOf(const Json& object) {
  const auto text = TypoText(object, "text");
  const auto count = object.find("deleteCount");
  if (!text || count == object.end() || !count->is_number_unsigned()) return std::nullopt;
  return SmartKeyboardTypoEdit{*text, count->get<int>()};
}

}  // namespace

CoreBridge::Request SmartKeyboardTypoRequest::ToJson() const {
  // Members are added one by one to keep the struct's order while leaving out the unset ones.
  CoreBridge::Request request{{"keys", CoreBridge::Nodes(Keys)}};
  if (Boundary) request["boundary"] = Boundary->toStdString();
  request["active"] = Active.toStdString();
  request["layouts"] = Layouts;
  if (TypedKnown) request["typedKnown"] = *TypedKnown;
  if (PreviousBoundary) request["previousBoundary"] = PreviousBoundary->toStdString();
  request["skipLayouts"] = CoreBridge::Nodes(SkipLayouts);
  request["history"] = History;
  // An empty list of guesses is still written: the spell checker was asked and had none, unlike a
  // list left out.
  if (Guesses) request["guesses"] = CoreBridge::Nodes(*Guesses);
  if (Known) request["known"] = CoreBridge::Nodes(*Known);
  request["neverWords"] = CoreBridge::Nodes(NeverWords);
  if (Scorer) request["scorer"] = Scorer->toStdString();
  if (Scores) request["scores"] = *Scores;
  return request;
}

std::optional<SmartKeyboardTypoDecision> SmartKeyboardTypoDecision::FromJson(const Json& answer) {
  SmartKeyboardTypoDecision decision;
  const QString action = TypoText(answer, "action").value_or(QString());
  if (action == QLatin1String("keep")) return decision;
  if (action == QLatin1String("ask")) {
    const auto word = TypoText(answer, "word");
    const auto language = TypoText(answer, "language");
    if (!word || !language) return std::nullopt;
    decision.Kind = Action::Ask;
    decision.Word = *word;
    decision.Language = *language;
    // Variants are optional, so an unreadable list becomes empty and the question about the word
    // still stands.
    decision.Variants = TypoTextList(answer, "variants").value_or(QStringList());
    return decision;
  }
  if (action == QLatin1String("score")) {
    const auto candidates = TypoTextList(answer, "candidates");
    if (!candidates) return std::nullopt;
    decision.Kind = Action::Score;
    decision.Candidates = *candidates;
    decision.Left = TypoText(answer, "left").value_or(QString());
    return decision;
  }
  if (action == QLatin1String("replace")) {
    const auto edit = TypoEditOf(answer);
    // The action was found in the answer, so it is an object and value() can be used on it. A
    // missing undo becomes an empty object, which TypoEditOf refuses.
    const auto undo = TypoEditOf(answer.value("undo", Json::object()));
    // A repair without its undo is refused whole. For an edit that deletes 4 units and types "the
    // ", an undo could delete 4 and type "teh ".
    if (!edit || !undo) return std::nullopt;
    decision.Kind = Action::Replace;
    decision.Replacement = {*edit, *undo, TypoTextList(answer, "alternatives").value_or(QStringList())};
    return decision;
  }
  return std::nullopt;
}
