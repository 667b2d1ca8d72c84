#pragma once

#include <QtCore/QStringList>

#include <optional>

#include "Foundation/Strings.h"
#include "Hud/HudDraftLine.h"

// The sample dictation of the HUD previews: words appear every 0.65 s and turn confirmed 0.45 s
// later, the level pulses every 1.2 s, and each cycle starts and ends blank.
struct HudPreviewSample {
  QStringList Words;
  QStringList Continuation;

  // The sample texts of the interface language, split at white space.
  static HudPreviewSample From(const Strings& strings);
  static HudPreviewSample From(const QString& words, const QString& continuation);

  int TotalWords() const;
  double CycleDuration() const;
  std::optional<DraftLine> LineAt(double seconds) const;
  static double LevelAt(double seconds);
  // The first sample sentence, its first word confirmed: what a still preview shows.
  DraftLine StaticLine() const;
  bool operator==(const HudPreviewSample&) const = default;
};
