/*
 * Asks the core how loud another application should be during a fade and which levels lead there,
 * sending the volumes as JSON reals. The two wrappers are independent: a caller can feed the
 * target from the first into the second, but nothing here links them or keeps a volume.
 */
#include "Foundation/CoreBridge/AudioFade.h"

namespace CoreBridge {

char* pelko_audio_attenuated_volume(const std::string& request) {
  static EntryCell cell("pelko_audio_attenuated_volume");
  return cell.Call(request);
}

char* pelko_audio_fade_steps(const std::string& request) {
  static EntryCell cell("pelko_audio_fade_steps");
  return cell.Call(request);
}

double AttenuatedVolume(double originalVolume, std::int32_t attenuationPercent) {
  const QString entry = QStringLiteral("pelko_audio_attenuated_volume");
  const std::string request =
      Written(Request{{"originalVolume", originalVolume}, {"attenuationPercent", attenuationPercent}});
  // Absent or null falls back to the volume passed in, so 0.8 stays 0.8; a text there is refused.
  return Optional<double>(Answer(pelko_audio_attenuated_volume(request), entry, request), "targetVolume",
                          originalVolume, entry, request);
}

std::vector<double> FadeSteps(double startVolume, double targetVolume, std::int32_t stepCount) {
  const QString entry = QStringLiteral("pelko_audio_fade_steps");
  const std::string request =
      Written(Request{{"startVolume", startVolume}, {"targetVolume", targetVolume}, {"stepCount", stepCount}});
  const Json answer = Answer(pelko_audio_fade_steps(request), entry, request);
  std::vector<double> steps;
  const auto found = answer.find("steps");
  if (found == answer.end() || !found->is_array()) return steps;
  for (const Json& step : *found) {
    if (step.is_null()) continue;
    // Whole numbers pass as well: 1 becomes 1.0.
    if (!step.is_number()) throw CoreRefusedException::MissingField(entry, QStringLiteral("steps"), FromUtf8(request));
    steps.push_back(step.get<double>());
  }
  return steps;
}

}  // namespace CoreBridge
