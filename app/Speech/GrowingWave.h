#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdint>
#include <vector>

// A WAV file written while a recording runs: every appended chunk is on disk at once, and the
// header gets the size of what reached the disk when the file is closed. A file left with its
// provisional header by a crash or a full disk is mended by `Repair`.
class GrowingWave {
 public:
  // Creates the folder and the file (replacing it); a sample rate of 0 or less throws
  // std::out_of_range naming "sampleRate".
  GrowingWave(const QString& path, std::int32_t sampleRate);
  ~GrowingWave();
  GrowingWave(const GrowingWave&) = delete;
  GrowingWave& operator=(const GrowingWave&) = delete;

  // Appends and flushes. Audio beyond what a WAV header can describe is refused, and the file
  // keeps what it had.
  void Append(const std::vector<float>& samples);
  // Closes the file and sets its header from its length.
  void Dispose();

  // Sets both sizes of the header from the file's length (dropping half a sample at its end) when
  // they disagree; false for a file shorter than a header with one byte of data, or one that
  // cannot be opened or mended.
  static bool Repair(const QString& path);

 private:
  QFile file_;
  std::int32_t sampleRate_;
  std::uint64_t count_ = 0;
};
