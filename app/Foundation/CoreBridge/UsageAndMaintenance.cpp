#include "Foundation/CoreBridge/UsageAndMaintenance.h"

namespace CoreBridge {

char* pelko_word_alternatives_merge(const std::string& request) {
  static EntryCell cell("pelko_word_alternatives_merge");
  return cell.Call(request);
}

char* pelko_word_alternatives_check(const std::string& request) {
  static EntryCell cell("pelko_word_alternatives_check");
  return cell.Call(request);
}

char* pelko_subtitle_model_constants() {
  static EntryCell cell("pelko_subtitle_model_constants");
  return cell.Call();
}

Json WordAlternativesMerge(const Json& request) {
  const QString entry = QStringLiteral("pelko_word_alternatives_merge");
  const std::string text = request.dump();
  Json answer = Json::parse(Take(pelko_word_alternatives_merge(text), entry, text), nullptr, false);
  if (!answer.is_array()) throw CoreRefusedException(entry, QString::fromStdString(text));
  return answer;
}

Json WordAlternativesCheck(const Json& request) {
  const std::string text = request.dump();
  return Answer(pelko_word_alternatives_check(text), QStringLiteral("pelko_word_alternatives_check"), text);
}

std::int32_t SubtitleTailLength() {
  const QString entry = QStringLiteral("pelko_subtitle_model_constants");
  return Required<std::int32_t>(Answer(pelko_subtitle_model_constants(), entry, {}), "tailLength", entry, {});
}

}  // namespace CoreBridge
