#pragma once

#include <QtCore/QString>

#include <vector>

struct HudAppearance;

// The groups of controls on the capsule's row, in the row's order.
enum class HudControlGroup { Indicator = 0, Mode, Status, Level, Count, Terms, Pause, Styles, Languages, Close };

using HudPanel = std::vector<HudControlGroup>;

// The pure decisions behind the capsule's row: which groups it carries, which it shows and how
// spare width is shared between them.
namespace HudControlGroups {

HudPanel Groups(const HudAppearance& appearance, bool active, bool pauseShown, int styleCount, bool languages, bool status,
                bool busy);
HudPanel OnPanel(const HudPanel& groups, bool indicatorOn, bool modeShown, bool countPositive, bool presetPresent);
bool Has(const HudPanel& panel, HudControlGroup group);
// Exactly Indicator, Level, Close.
bool IsSymmetric(const HudPanel& panel);
// Only a level indicator that is not the plain bar: the capsule then drops its background.
bool IsFloatingIndicator(const HudPanel& panel, const QString& levelStyle);
double IndicatorSlotWidth(const HudPanel& panel);
double CloseGapExtra(const HudPanel& panel);

struct ExtraShares {
  double LevelExtra = 0;
  double LevelGap = 0;
  double CloseGap = 0;
  bool operator==(const ExtraShares&) const = default;
};
ExtraShares DistributeExtra(const HudPanel& panel, const QString& levelStyle, double extra);

struct StatusSlot {
  double Slot = 0;
  double Rest = 0;
  bool operator==(const StatusSlot&) const = default;
};
// The status slot grows by the spare room up to its text's natural width, never shrinks, and
// gives back what it does not need.
StatusSlot GrowStatusSlot(double current, double natural, double extra);

bool ShowsChoiceDivider(const HudPanel& panel, bool roomy);
// The status keys that name the dictation's mode.
bool IsModeName(const QString& key);

}  // namespace HudControlGroups
