#pragma once

#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

// The answers the dictation asks of the stored dictation settings: how long a silence ends a
// phrase, the recognition window's ceiling, the wait before pasting, how far to lower other
// applications' sound, and the spoken punctuation commands. Each answer reads the settings afresh
// and keeps nothing, so the session may ask from its own threads.
class DictationSettingsAnswers {
 public:
  static constexpr double CeilingSeconds = 8;

  // The settings text ("dictation-settings.json", the core's defaults when absent).
  std::function<QString()> Settings;
  // A meeting records or subtitles run: live recognition timing applies.
  std::function<bool()> LiveRecognition = [] { return false; };
  // A secretary run exists: its pause ends a phrase.
  std::function<bool()> SecretaryRuns = [] { return false; };

  DictationSettingsAnswers();

  // The truth value under `key`; none when absent or unreadable (logged).
  std::optional<bool> DictationFlag(const QString& key) const;
  bool ImprovesDictation() const;
  // Seconds. Fails when neither the settings nor the core's defaults hold a silence.
  double Silence() const;
  // The pause the HUD shows while a secretary run exists and its control is shown.
  std::optional<double> PanelPause() const;
  double Ceiling() const;
  int PasteDelay() const;
  int Attenuation() const;
  std::chrono::duration<double> StartSoundLength() const;
  // The spoken punctuation commands applied; a refusal reaches the caller.
  QString ApplyVoiceCommands(const QString& text) const;
  // The same for the session: a failure is logged and the text comes back unchanged.
  QString HoldVoiceCommands(const QString& text) const;
};
