#pragma once

#include <QtCore/QString>

#include <optional>

// The timing of live recognition: how long a silence ends a phrase, and how long a phrase may grow.
class LiveLatency {
 public:
  struct Pair {
    double SilenceSeconds = 0;
    double MaxPhraseSeconds = 0;
    bool operator==(const Pair&) const = default;
  };

  LiveLatency() = delete;

  // The pair in the core's default subtitle appearance: "vadSilenceSeconds", then
  // "maxPhraseSeconds". A text that is not an object is refused; a missing or non-number member is
  // the missing-field form of the refusal.
  static Pair Read(const QString& subtitleAppearanceDefault);
  // The core's defaults, read once per process on first use; every thread sees the same pair.
  static Pair Defaults();
  // The defaults with the overrides applied: only when both switches are on, and only an override
  // greater than 0.
  static Pair Effective(const Pair& defaults, std::optional<double> silenceOverride, std::optional<double> phraseOverride,
                        bool firstSwitch, bool secondSwitch);
};
