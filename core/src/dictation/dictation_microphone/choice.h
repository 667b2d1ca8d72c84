#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelko::dictation_microphone {

struct MicrophoneChoice {
  std::optional<std::string> resolved;  // none: the system's default device
  bool fell_back = false;               // a preference was stored but its device is not present
};

// The capture device of a dictation: the preferred device when it is present (identifiers
// compared byte for byte), else the system's default. An empty preference is none.
MicrophoneChoice choose_microphone(const std::string& preferred, const std::vector<std::string>& available);

}  // namespace pelko::dictation_microphone
