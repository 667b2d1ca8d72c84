#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <optional>

// The answers the dictation asks of the stored dictation settings: how long a silence ends a
// phrase, the recognition window's ceiling, the wait before pasting, how far to lower other
// applications' sound, the spoken punctuation commands, and the term preset with its language. Each answer reads the settings afresh
// and keeps nothing, so the session may ask from its own threads.
class DictationSettingsAnswers {
 public:
  static constexpr double CeilingSeconds = 8;

  // The settings text ("dictation-settings.json", the core's defaults when absent).
  std::function<QString()> Settings;
  // The subtitle look's text ("subtitles.json"), which holds the term preset and the spoken
  // languages.
  std::function<QString()> Look;
  // The interface language, for the terms when no spoken language is set.
  std::function<QString()> InterfaceLanguage;
  // A meeting records or subtitles run: live recognition timing applies.
  std::function<bool()> LiveRecognition = [] { return false; };
  // A secretary run exists: its pause ends a phrase.
  std::function<bool()> SecretaryRuns = [] { return false; };

  DictationSettingsAnswers();

  // The truth value under `key`; none when absent or unreadable (logged).
  std::optional<bool> DictationFlag(const QString& key) const;
  bool ImprovesDictation() const;
  // The term preset in force; none when the look names none.
  std::optional<QString> termPreset() const;
  // Whether the general terms apply beside the preset; true unless the look says otherwise.
  bool includesGeneral() const;
  // The user's spoken languages, in order; empty when the look lists none.
  QStringList SpokenLanguages() const;
  // The first spoken language, else the interface language.
  QString TermLanguage() const;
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
