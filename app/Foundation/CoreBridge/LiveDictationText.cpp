#include "Foundation/CoreBridge/LiveDictationText.h"

namespace CoreBridge {

char* pelko_sentence_at(const std::string& request) {
  static EntryCell cell("pelko_sentence_at");
  return cell.Call(request);
}

std::optional<QString> PhraseAt(const QString& text, std::int32_t offset) {
  const QString entry = QStringLiteral("pelko_sentence_at");
  const std::string request = Json{{"text", Repaired(text).toStdString()},
                                   {"offset", offset},
                                   {"unit", "sentence"},
                                   {"offsetIn", "utf16"}}
                                  .dump();
  const Json answer = Answer(pelko_sentence_at(request), entry, request);
  if (!answer.contains("found"))
    throw CoreRefusedException::MissingField(entry, QStringLiteral("found"), QString::fromStdString(request));
  return detail::Field<QString>(answer, "found", entry, request);
}

}  // namespace CoreBridge
