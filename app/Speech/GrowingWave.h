#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdint>
#include <vector>

// A WAV file written while a recording runs: every appended chunk is on disk at once, and the
// header gets the size of what reached the disk when the file is closed. While it is written the
// file is locked, so that another copy of the program leaves it alone. A file left with its
// provisional header by a crash or a full disk is mended by `Repair`; any other WAV is left as it
// is, since a folder of recordings may hold other programs' files.
class GrowingWave {
 public:
  // Creates the folder and the file (replacing it); a sample rate of 0 or less throws
  // std::out_of_range naming "sampleRate". A file that cannot take its header is removed.
  GrowingWave(const QString& path, std::int32_t sampleRate);
  ~GrowingWave();
  GrowingWave(const GrowingWave&) = delete;
  GrowingWave& operator=(const GrowingWave&) = delete;

  // Appends and flushes. Audio beyond what a WAV header can describe is refused, and the file
  // keeps what it had.
  void Append(const std::vector<float>& samples);
  // Closes the file and sets its header from its length, whatever sizes it holds now.
  void Dispose();

  // Of a file this class wrote, which begins with its 44-byte header, sets both sizes of the
  // header from the file's length (dropping half a sample at its end) when they are still the
  // provisional ones. True when the file then holds sound under sizes that tell it; false for any
  // other file, for one with no whole sample, for one still being written, and for one that cannot
  // be opened or mended.
  static bool Repair(const QString& path);
  // Whether a `GrowingWave`, of this process or another, is writing the file now.
  static bool Recording(const QString& path);
  // Whether the file is one this class began and it holds no sound: empty, its header cut short,
  // or the header with half a sample at most.
  static bool Soundless(const QString& path);

 private:
  QFile file_;
  std::int32_t sampleRate_;
  std::uint64_t count_ = 0;
};
