/*
 * Maps preset ids to complete HUD appearances and level-style ids to localised titles, both
 * without keeping state between calls.
 */
#include "DemoParts/HudPresets.h"

#include <QtCore/QHash>

HudAppearance HudPresets::Preset(const QString& id) {
  HudAppearance appearance = HudAppearance::Default();
  if (id == QLatin1String("classic")) return appearance;
  // From here two looks remain: "compact" gets the wave with the recording dot and close button,
  // while an id such as "minimal" gets the ribbon with both hidden.
  const bool compact = id == QLatin1String("compact");
  appearance.LevelStyle = compact ? QStringLiteral("wave") : QStringLiteral("ribbon");
  appearance.IndicatorColor = QStringLiteral("#4CC098");
  appearance.IndicatorGlow = 0.7;
  appearance.ShowsModeButton = false;
  appearance.ShowsTermPreset = false;
  appearance.ShowsSecretaryPauseControl = false;
  appearance.ShowsRecordingDot = compact;
  appearance.ShowsCloseButton = compact;
  return appearance;
}

QString HudPresets::LevelStyleTitle(const Strings& strings, const QString& style) {
  static const QHash<QString, QString> keys = {
      {QStringLiteral("wave"), QStringLiteral("settings.dictation.appearance.levelStyle.wave")},
      {QStringLiteral("bars"), QStringLiteral("settings.dictation.appearance.levelStyle.bars")},
      {QStringLiteral("ribbon"), QStringLiteral("settings.dictation.appearance.levelStyle.ribbon")},
      {QStringLiteral("dots"), QStringLiteral("settings.dictation.appearance.levelStyle.dots")},
      {QStringLiteral("bar"), QStringLiteral("settings.dictation.appearance.levelStyle.bar")},
  };
  const auto key = keys.constFind(style);
  // The id "bars" gives the text of its settings key; an id that is not in the table, say
  // "zigzag", is returned as its own title.
  return key == keys.cend() ? style : strings.get_Item(*key);
}
