#pragma once

#include <QtCore/QString>

#include "Foundation/Strings.h"
#include "Hud/HudAppearance.h"

// The HUD's style presets and level-style titles that the demonstrations offer.
class HudPresets {
 public:
  HudPresets() = delete;

  // "classic" is the default appearance; "compact" and any other id are the default with their
  // own level style, indicator and controls.
  static HudAppearance Preset(const QString& id);
  // The localised title of a level style; an unknown style comes back as it is.
  static QString LevelStyleTitle(const Strings& strings, const QString& style);
};
