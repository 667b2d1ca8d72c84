#pragma once

#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

// The program's short cue sounds, taken from the sounds that come with Windows: the program's
// sound names (as settings store them) map to files of the Windows folder's "Media" and to names
// for display. Nothing here throws: a missing sound is silent, a broken one has no length.
class DictationSounds {
 public:
  using FailureCallback = std::function<void(const QString&)>;

  // The full path of the key's file when the key is known (case matters) and the file exists.
  static std::optional<QString> PathFor(const QString& key);
  // The table's display name; empty for an unknown key.
  static QString DisplayName(const QString& key);
  // Plays the sound asynchronously, never falling back to the system's beep. False when the key
  // has no file (nothing reported) or Windows refuses to play it (reported to `onFailure`).
  static bool Play(const QString& key, const FailureCallback& onFailure = {});
  // The playing time of the key's file, read from its RIFF chunks; zero when it cannot be told.
  static std::chrono::duration<double> LengthOf(const QString& key);
  // The same, for a file.
  static std::chrono::duration<double> LengthOfFile(const QString& path);
};
