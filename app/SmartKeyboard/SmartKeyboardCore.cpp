#include "SmartKeyboard/SmartKeyboardCore.h"

#include "Foundation/CoreBridge/LayoutFix.h"

using CoreBridge::Json;

namespace {

std::optional<QString> TextMember(const Json& answer, const char* key) {
  const auto found = answer.find(key);
  if (found == answer.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

Json SmartKeyboardCore::Candidates(const Json& request) { return CoreBridge::LayoutFixCandidates(request); }

Json SmartKeyboardCore::Decide(const Json& request) { return CoreBridge::LayoutFixDecide(request); }

Json SmartKeyboardCore::Typo(const Json& request) { return CoreBridge::LayoutFixTypo(request); }

std::optional<SmartKeyboardCore::Conversion> SmartKeyboardCore::ConvertByLetters(const Json& request) {
  const Json answer = CoreBridge::LayoutFixConvert(request);
  const auto text = TextMember(answer, "text");
  const auto from = TextMember(answer, "from");
  const auto to = TextMember(answer, "to");
  if (!text || !from || !to) return std::nullopt;
  Conversion conversion{*text, *from, *to, std::nullopt, TextMember(answer, "original")};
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
