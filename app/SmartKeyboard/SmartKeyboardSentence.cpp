/*
 * Writes a sentence request as the engine's JSON and reads the engine's answer back into a
 * decision. The answer is taken by its "action", and each action then requires the members it
 * cannot work without. A missing required member gives none, so a half-readable answer does not
 * reach the caller as a decision, while optional members fall back to empty values. The small
 * readers below check a member's kind before converting it, so a member of another kind counts as
 * missing.
 */
#include "SmartKeyboard/SmartKeyboardSentence.h"

using CoreBridge::Json;

namespace {

std::optional<QString> AnswerText(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

// Accepts whole, non-negative numbers only: in parsed JSON, -1, 2.5 and "3" all give none.
std::optional<int> AnswerCount(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_unsigned()) return std::nullopt;
  return found->get<int>();
}

// The engine's length must equal the size of the original in UTF-16 code units, or the replacement
// is refused. For "ghbdtn" the length has to be 6; a count in UTF-8 bytes would disagree for
// Cyrillic text, and the span would cover the wrong characters.
std::optional<SmartKeyboardSentenceReplacement> ReplacementOf(const Json& answer) {
  const auto start = AnswerCount(answer, "start");
  const auto length = AnswerCount(answer, "length");
  const auto original = AnswerText(answer, "original");
  const auto text = AnswerText(answer, "text");
  if (!start || !length || !original || !text || *length != original->size()) return std::nullopt;
  return SmartKeyboardSentenceReplacement{*start, *length, *original, *text, AnswerText(answer, "switchTo"),
                                          AnswerCount(answer, "wordsChanged").value_or(0)};
}

}  // namespace

CoreBridge::Request SmartKeyboardSentenceRequest::ToJson() const {
  CoreBridge::Request judgments = CoreBridge::Request::object();
  // The map is sorted by the offset's text, not its number, so "10" is written before "9".
  for (const auto& [offset, verdict] : Judgments) judgments[offset.toStdString()] = verdict.toStdString();
  CoreBridge::Request request{{"text", Text.toStdString()}, {"atStart", AtStart},
                              {"active", Active.toStdString()}, {"layouts", Layouts},
                              {"pairs", CoreBridge::Nodes(Pairs)}, {"skipLayouts", CoreBridge::Nodes(SkipLayouts)},
                              {"neverWords", CoreBridge::Nodes(NeverWords)}, {"fixTypos", FixTypos}};
  // Optional members are left out when unset, not written as null. An empty Known list is still
  // written, which keeps "checked, no verdicts" apart from "not checked yet".
  if (PreferredCyrillic) request["preferredCyrillic"] = PreferredCyrillic->toStdString();
  if (!LookBack.is_null()) request["lookBack"] = LookBack;
  if (Known) request["known"] = *Known;
  request["judgments"] = judgments;
  if (!Abbreviations.is_null()) request["abbreviations"] = Abbreviations;
  if (!Transformations.is_null()) request["transformations"] = Transformations;
  request["transformationsOnly"] = TransformationsOnly;
  request["terminal"] = Terminal;
  return request;
}

std::optional<SmartKeyboardSentenceDecision> SmartKeyboardSentenceDecision::FromJson(const Json& answer) {
  using Action = SmartKeyboardSentenceDecision::Action;
  const QString action = AnswerText(answer, "action").value_or(QString());
  SmartKeyboardSentenceDecision decision;
  // A new decision already has the kind Keep, so it is returned untouched.
  if (action == QLatin1String("keep")) return decision;
  if (action == QLatin1String("readMore")) {
    decision.Kind = Action::ReadMore;
    return decision;
  }
  if (action == QLatin1String("check")) {
    decision.Kind = Action::Check;
    const auto checks = answer.find("check");
    if (checks == answer.end() || !checks->is_array()) return std::nullopt;
    // An entry without a word or a language is skipped and the rest stay, so Items can be shorter
    // than the engine's list, or empty.
    for (const Json& check : *checks) {
      const auto word = AnswerText(check, "word");
      const auto language = AnswerText(check, "language");
      if (word && language) decision.Items.push_back({*word, *language});
    }
    return decision;
  }
  if (action == QLatin1String("askJudge")) {
    const auto offset = AnswerCount(answer, "offset");
    // The verdict is sent back under this offset, so the question is useless without it; the two
    // readings may be empty.
    if (!offset) return std::nullopt;
    decision.Kind = Action::AskJudge;
    decision.Offset = *offset;
    decision.A = AnswerText(answer, "a").value_or(QString());
    decision.B = AnswerText(answer, "b").value_or(QString());
    return decision;
  }
  if (action == QLatin1String("switchLayout")) {
    const auto to = AnswerText(answer, "switchTo");
    if (!to) return std::nullopt;
    decision.Kind = Action::SwitchLayout;
    decision.SwitchTo = *to;
    return decision;
  }
  if (action == QLatin1String("replace")) {
    const auto replacement = ReplacementOf(answer);
    if (!replacement) return std::nullopt;
    decision.Kind = Action::Replace;
    decision.Replacement = *replacement;
    return decision;
  }
  // A missing action was read as an empty text, matches no branch and ends here with the unknown
  // ones.
  return std::nullopt;
}
