#include "Windows/AudioSource.h"

namespace AudioInterop {

WAVEFORMATEX Mono16kFloat() {
  constexpr std::uint16_t kIeeeFloat = 3;
  return WAVEFORMATEX{kIeeeFloat, 1, kSampleRate, kSampleRate * 4, 4, 32, 0};
}

}  // namespace AudioInterop
