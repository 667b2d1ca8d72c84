#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <vector>

// Uncompressed WAV files: read (16-bit integer or 32-bit float, the first channel) into float
// samples, and written as 16-bit mono PCM.
class WaveFile {
 public:
  struct Audio {
    std::vector<float> Samples;
    std::int32_t SampleRate = 0;
  };

  WaveFile() = delete;

  // Missing file: SystemFailureException NotAvailable; not a readable WAV: Refused.
  static Audio Read(const QString& path);
  // Creates or replaces the file. Audio too long for a WAV header is refused before anything is
  // written.
  static void Write(const QString& path, const std::vector<float>& samples, std::int32_t sampleRate);

  // The 44-byte header of a 16-bit mono file holding `dataBytes` bytes of samples.
  static QByteArray Header(std::uint32_t dataBytes, std::int32_t sampleRate);
  // A float sample as written: clamped to -1…1, times 32,767, truncated toward zero; NaN as 0.
  static std::int16_t ToPcm16(float sample);
  // The data size of `sampleCount` 16-bit samples; SystemFailureException Refused when a WAV
  // header cannot hold it.
  static std::uint32_t DataBytes(std::uint64_t sampleCount, const QString& path);
};
