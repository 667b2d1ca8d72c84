#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

#include "Dictation/UsageSession.h"

// The records that travel with one dictation: what the polish gives, the run's usage context, and
// the usage records of an insertion and of a voice prompt. Sessions compare by identity. The text
// forms are for the log, so dictated texts appear in them by their length only.

// The text to deliver after the polish.
struct Polished {
  QString Text;
  // The translation's failure; empty when it translated or was not asked.
  QString TranslationFailure;
  // A translation was asked, gave no failure and produced a text that is not blank.
  bool Translated = false;
  bool operator==(const Polished&) const = default;
  QString ToString() const;
};

// The usage context of a run.
struct UsageOptions {
  // "plainDictation", "translatedDictation", or "promptDictation" for a voice prompt.
  QString Action;
  // The preset label sent with usage failures.
  QString Preset;
  // The translation target's language code.
  QString Target;
  QStringList SpeechLanguages;
  bool operator==(const UsageOptions&) const = default;
  QString ToString() const;
};

// The usage record of one insertion.
struct InsertionDetails {
  std::shared_ptr<UsageSession> Session;
  std::optional<UsageOptions> Options;
  // The raw recognised text, before the polish.
  QString Recognized;
  bool Translating = false;
  bool TranslationSucceeded = false;
  // Seconds from the stop to the delivery.
  double Latency = 0;
  // The polish ran past its budget and the raw text went in.
  bool TimedOut = false;
  StageDurations Stages;
  bool operator==(const InsertionDetails&) const = default;
  QString ToString() const;
};

// The usage record of a voice prompt's dictation.
struct PromptUsage {
  std::shared_ptr<UsageSession> Session;
  UsageOptions Options;
  QString Recognized;
  // Started at the stop; read when the answer goes in.
  QElapsedTimer Finishing;
  bool TimedOut = false;
  bool operator==(const PromptUsage&) const = default;
  QString ToString() const;
};
