/*
 * Matches a stored preference against the devices present, setting the fall-back flag only when a
 * preference exists but is not found.
 */
#include "dictation/dictation_microphone/choice.h"

#include <algorithm>

namespace pelko::dictation_microphone {

MicrophoneChoice choose_microphone(const std::string& preferred, const std::vector<std::string>& available) {
  if (preferred.empty()) return {};
  if (std::find(available.begin(), available.end(), preferred) == available.end()) return {std::nullopt, true};
  return {preferred, false};
}

}  // namespace pelko::dictation_microphone
