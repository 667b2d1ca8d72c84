#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"

namespace CoreBridge {

char* pelko_paste_confirmation(const std::string& request) {
  static EntryCell cell("pelko_paste_confirmation");
  return cell.Call(request);
}

PasteTimingRecord PasteTiming() {
  const QString entry = QStringLiteral("pelko_paste_confirmation");
  const std::string request;
  const Json answer = Answer(pelko_paste_confirmation(request), entry, request);
  return {Required<std::int32_t>(answer, "restoreDelayMilliseconds", entry, request),
          Required<std::int32_t>(answer, "stepMilliseconds", entry, request),
          Required<std::int32_t>(answer, "attempts", entry, request)};
}

}  // namespace CoreBridge
