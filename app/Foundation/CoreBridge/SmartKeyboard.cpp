#include "Foundation/CoreBridge/SmartKeyboard.h"

namespace CoreBridge {

char* pelko_layout_fix_key_classes(const std::string& request) {
  static EntryCell cell("pelko_layout_fix_key_classes");
  return cell.Call(request);
}

Json LayoutFixKeyClasses(const Json& request) {
  const QString entry = QStringLiteral("pelko_layout_fix_key_classes");
  const std::string text = request.dump();
  return Answer(pelko_layout_fix_key_classes(text), entry, text);
}

}  // namespace CoreBridge
