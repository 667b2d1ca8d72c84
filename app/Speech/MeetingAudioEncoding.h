#pragma once

#include <QtCore/QString>

#include <functional>

#include "Speech/WaveFile.h"

// A meeting's audio as AAC in an MPEG-4 file, exported in either form and read back as samples.
// Media Foundation failures are ComException; file failures std::system_error kinds.
class MeetingAudioEncoding {
 public:
  using LogCallback = std::function<void(const QString&)>;

  MeetingAudioEncoding() = delete;

  // The M4A beside the WAV; the WAV itself when AAC cannot be written (`log` says why). No
  // temporary file is left, and the WAV is kept.
  static QString ToAac(const QString& wavPath, const LogCallback& log);
  // Writes the source as the target's form (".wav" or ".m4a"); the target is replaced only by a
  // complete file.
  static void Export(const QString& source, const QString& target);
  // A WAV as it is; anything else decoded at 16 kHz.
  static WaveFile::Audio ReadAudio(const QString& path);
  static void Encode(const QString& source, const QString& target);
  static void RemoveTemporary(const QString& path);
};
