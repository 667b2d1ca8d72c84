/*
 * Sends the current and the previous level to the core and returns its answer, which must hold a
 * numeric "level".
 */
#include "Foundation/CoreBridge/AudioMeter.h"

namespace CoreBridge {

PELKO_REQUEST_STUB(pelko_audio_level)

double AudioLevel(double rms, double smoothed) {
  const QString entry = QStringLiteral("pelko_audio_level");
  const std::string request = Written(Request{{"rms", rms}, {"smoothed", smoothed}});
  return Required<double>(Answer(pelko_audio_level(request), entry, request), "level", entry, request);
}

}  // namespace CoreBridge
