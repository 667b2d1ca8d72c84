#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace pelko::sherpa::test {

inline std::string fixture(const std::string& name) {
  return std::string(PELKO_SHERPA_FIXTURES) + "/" + name;
}

// Raw 32-bit float samples as written by the fixture generator.
inline std::vector<float> read_samples(const std::string& name) {
  std::ifstream file(fixture(name), std::ios::binary | std::ios::ate);
  std::vector<float> samples(static_cast<size_t>(file.tellg()) / sizeof(float));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return samples;
}

constexpr int kRate = 16000;

// A 440 Hz tone of the given length, loud enough for the toy encoder to emit tokens.
inline std::vector<float> tone(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / kRate));
  }
  return samples;
}

}  // namespace pelko::sherpa::test
