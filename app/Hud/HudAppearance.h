#pragma once

#include <QtCore/QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>

// The look of the capsule HUD as the dictation settings give it; fields the settings lack come from
// the core's default dictation settings. Immutable.
struct HudAppearance {
  QString DraftPresentation;
  bool ShowsLevel = false;
  QString LevelStyle;
  bool ShowsModeButton = false;
  bool ShowsTermPreset = false;
  bool ShowsSecretaryPauseControl = false;
  bool ShowsRecordingDot = false;
  bool ShowsCloseButton = false;
  double Scale = 0;
  QString IndicatorColor;
  double IndicatorGlow = 0;
  QString ChipBackgroundColor;
  double ChipBackgroundOpacity = 0;

  // Field by field; a number that is not a number equals another that is not.
  bool operator==(const HudAppearance& other) const;

  // Entirely the core's defaults.
  static HudAppearance Default();
  // Text that is not a JSON object reads as an empty object.
  static HudAppearance FromSettings(const QString& settingsText);
  // The stored "hudWidth" when it is a finite number above 0, else 0 (automatic).
  static double PreferredWidth(const QString& settingsText);
  // Whether going from a to b changes more than the indicator's and the chips' colours.
  static bool ChangesGeometry(const HudAppearance& a, const HudAppearance& b);
};

// Keeps the appearance of a running dictation steady while the settings change underneath it.
struct HudAppearanceSession {
  bool Held = false;
  HudAppearance Appearance;

  bool IsHeld() const { return Held; }
  HudAppearance Current(const std::function<QString()>& readSettings) const;
};

// Writes one appearance edit into the settings text, clamped to the core's ranges.
struct HudAppearanceEdit {
  // The settings must be a JSON object or null; any other text throws. An edit of a key that changes
  // the HUD's geometry also resets the dragged "hudWidth" to 0; a write of "hudWidth" itself keeps it.
  static QString Apply(const QString& settingsText, const QString& key, const nlohmann::json& value);
  // "#" and six hexadecimal digits, either case.
  static bool IsColor(const QString& text);
};
