#include "Foundation/CoreBridge/Interface.h"

namespace CoreBridge {

char* pelko_interface_languages() {
  static EntryCell cell("pelko_interface_languages");
  return cell.Call();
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

}  // namespace CoreBridge
