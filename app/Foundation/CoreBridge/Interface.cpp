#include "Foundation/CoreBridge/Interface.h"

namespace CoreBridge {

char* pelko_interface_languages() {
  static EntryCell cell("pelko_interface_languages");
  return cell.Call();
}

char* pelko_interface_language(const std::string& request) {
  static EntryCell cell("pelko_interface_language");
  return cell.Call(request);
}

InterfaceLanguagesRecord InterfaceLanguages() {
  const QString entry = QStringLiteral("pelko_interface_languages");
  const Json answer = Answer(pelko_interface_languages(), entry, {});
  const auto languages = answer.find("languages");
  if (languages == answer.end() || !languages->is_array()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("languages"), QString());
  }
  return {ToList(*languages, entry, {}), Required<QString>(answer, "fallback", entry, {})};
}

QString InterfaceLanguage(const QStringList& preferred, const QString& chosen) {
  const QString entry = QStringLiteral("pelko_interface_language");
  const std::string request =
      Json{{"preferred", Nodes(preferred)}, {"chosen", chosen.isNull() ? Json() : Json(chosen.toStdString())}}.dump();
  const Json answer = Answer(pelko_interface_language(request), entry, request);
  return Required<QString>(answer, "language", entry, request);
}

}  // namespace CoreBridge
