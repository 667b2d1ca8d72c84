/*
 * Measures how loud the speech in a buffer is and scales the buffer down when it passes the rule's
 * floor. The samples are cut into frames, each reduced to its mean energy, and the frames that
 * stand out over a noise estimate are averaged into a level in dBFS. Attenuation measures the
 * whole buffer first, then applies one fixed factor to every sample.
 */
#include "Speech/InputGain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace InputGain {

const CoreBridge::InputGainRecord& Rule() {
  static const CoreBridge::InputGainRecord rule = CoreBridge::InputGain();
  return rule;
}

// Energy is a mean square, hence 10 and not 20 times the logarithm. The clamp turns digital
// silence into -180 dB instead of minus infinity.
double Decibels(double energy) { return 10 * std::log10(std::max(energy, 1e-18)); }

double ActiveSpeechLevelDBFS(const std::vector<float>& samples, std::int32_t sampleRate) {
  if (samples.empty()) return -std::numeric_limits<double>::infinity();
  const auto& rule = Rule();
  // At least one sample, or the loop below would never advance.
  const std::size_t frameLength = std::max<std::int64_t>(1, rule.frameDivisor > 0 ? sampleRate / rule.frameDivisor : 1);
  std::vector<double> energies;
  for (std::size_t start = 0; start + frameLength <= samples.size(); start += frameLength) {
    double sum = 0;
    for (std::size_t i = start; i < start + frameLength; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    energies.push_back(sum / static_cast<double>(frameLength));
  }
  // The buffer is shorter than one frame, so it is measured whole.
  if (energies.empty()) {
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return Decibels(sum / static_cast<double>(samples.size()));
  }
  std::vector<double> sorted = energies;
  std::sort(sorted.begin(), sorted.end());
  // The value divides the count: 10 with 50 frames picks index 5, the sixth quietest. A divisor of
  // 1 would point past the end, which the `min` below prevents.
  const std::size_t percentile = rule.noisePercentile > 0 ? sorted.size() / static_cast<std::size_t>(rule.noisePercentile)
                                                           : 0;
  const double noiseFloor = sorted[std::min(percentile, sorted.size() - 1)];
  double activeSum = 0;
  std::size_t active = 0;
  for (const double energy : energies) {
    if (energy > noiseFloor * rule.activeOverNoise) {
      activeSum += energy;
      ++active;
    }
  }
  // Steady sound may leave no frame above the noise; the loudest frame then stands for the level.
  return Decibels(active > 0 ? activeSum / static_cast<double>(active) : sorted.back());
}

std::vector<float> Attenuated(const std::vector<float>& samples, std::int32_t sampleRate) {
  if (samples.empty() || ActiveSpeechLevelDBFS(samples, sampleRate) <= Rule().floorDBFS) return samples;
  const double factor = std::pow(10.0, Rule().decibels / -20.0);
  std::vector<float> quieter(samples.size());
  std::transform(samples.begin(), samples.end(), quieter.begin(),
                 [factor](float sample) { return static_cast<float>(sample * factor); });
  return quieter;
}

}  // namespace InputGain
