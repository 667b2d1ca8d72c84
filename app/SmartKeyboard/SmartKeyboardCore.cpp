/*
 * Passes requests to the layout-fix engine through CoreBridge and turns the JSON answers into
 * values the controller can use. The sentence and typo questions get the key-position grid added
 * here and turn a refusal into an empty result; the other questions let `CoreRefusedException`
 * reach the caller, who has to catch it. Nothing is kept between calls except the grid, which is
 * built once.
 */
#include "SmartKeyboard/SmartKeyboardCore.h"

#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreRefusedException.h"

using CoreBridge::Json;
using CoreBridge::Request;

namespace {

std::optional<QString> TextMember(const Json& answer, const char* key) {
  const auto found = answer.find(key);
  // The type is checked before reading, as `get` throws when the member is null or a number; such
  // a member counts as absent.
  if (found == answer.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

Request SmartKeyboardCore::LayoutsJson(const std::vector<KeyboardLayouts::Layout>& layouts) {
  Request records = Request::array();
  for (const auto& layout : layouts) {
    // The language is dereferenced below, so a layout without one has to be skipped here.
    if (!layout.Language) continue;
    Request table = Request::object();
    for (const auto& [key, character] : layout.Table) table[key.toStdString()] = character.toStdString();
    records.push_back({{"id", layout.Id.toStdString()},
                       {"language", layout.Language->toStdString()},
                       {"asciiCapable", layout.AsciiCapable},
                       {"table", table}});
  }
  return records;
}

const Request& SmartKeyboardCore::KeyPositionsJson() {
  // Built on the first call and shared by reference afterwards; the language makes this
  // initialization run once even when several threads arrive together.
  static const Request positions = [] {
    Request grid = Request::object();
    for (const auto& [scan, position] : ::KeyPositions()) grid[scan.toStdString()] = position.toStdString();
    return grid;
  }();
  return positions;
}

std::optional<SmartKeyboardSentenceDecision> SmartKeyboardCore::Sentence(const SmartKeyboardSentenceRequest& request) {
  Request json = request.ToJson();
  json["keyPositions"] = KeyPositionsJson();
  try {
    // Only a refusal by the engine becomes none; any other exception still reaches the caller.
    return SmartKeyboardSentenceDecision::FromJson(CoreBridge::LayoutFixSentence(json));
  } catch (const CoreRefusedException&) {
    return std::nullopt;
  }
}

Json SmartKeyboardCore::TypoRecheck(const Request& request) { return CoreBridge::LayoutFixTypoRecheck(request); }

Json SmartKeyboardCore::Candidates(const Request& request) { return CoreBridge::LayoutFixCandidates(request); }

Json SmartKeyboardCore::Decide(const Request& request) { return CoreBridge::LayoutFixDecide(request); }

std::optional<SmartKeyboardTypoDecision> SmartKeyboardCore::Typo(const SmartKeyboardTypoRequest& request) {
  Request json = request.ToJson();
  json["keyPositions"] = KeyPositionsJson();
  try {
    return SmartKeyboardTypoDecision::FromJson(CoreBridge::LayoutFixTypo(json));
  } catch (const CoreRefusedException&) {
    return std::nullopt;
  }
}

std::optional<SmartKeyboardCore::Conversion> SmartKeyboardCore::ConvertByLetters(const Request& request) {
  const Json answer = CoreBridge::LayoutFixConvert(request);
  const auto text = TextMember(answer, "text");
  const auto from = TextMember(answer, "from");
  const auto to = TextMember(answer, "to");
  // These three are required together, while "original" and "startUTF16" may be missing without
  // spoiling the conversion.
  if (!text || !from || !to) return std::nullopt;
  Conversion conversion{*text, *from, *to, std::nullopt, TextMember(answer, "original")};
  // Only an integer is taken: 4 sets the start, while "4" or 4.5 leaves it empty.
  if (const auto start = answer.find("startUTF16"); start != answer.end() && start->is_number_integer()) {
    conversion.StartUtf16 = start->get<int>();
  }
  return conversion;
}

Json SmartKeyboardCore::JudgeQuestion(const QString& a, const QString& b) {
  return CoreBridge::LayoutJudgeQuestion({{"a", a.toStdString()}, {"b", b.toStdString()}});
}

std::optional<QString> SmartKeyboardCore::JudgeChoice(const QString& answer) {
  return TextMember(CoreBridge::LayoutJudgeParse({{"answer", answer.toStdString()}}), "choice");
}
