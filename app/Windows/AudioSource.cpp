#include "Windows/AudioSource.h"

const QString& AudioSource::Name() const {
  if (const auto* device = AsInputDevice()) return device->DeviceName;
  return std::get<Application>(value_).ApplicationName;
}

namespace AudioInterop {

WAVEFORMATEX Mono16kFloat() {
  constexpr std::uint16_t kIeeeFloat = 3;
  return WAVEFORMATEX{kIeeeFloat, 1, kSampleRate, kSampleRate * 4, 4, 32, 0};
}

}  // namespace AudioInterop
