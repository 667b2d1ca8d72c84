/*
 * Decides the capsule's row in two stages: Groups lists what the settings and the dictation's
 * state call for, and OnPanel drops the groups that have nothing to show at the moment. The
 * remaining functions derive widths, gaps and the divider from the resulting panel. They keep no
 * state, but the exact comparisons rely on the groups' order.
 */
#include "Hud/HudControlGroups.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Hud/HudAppearance.h"

namespace HudControlGroups {

HudPanel Groups(const HudAppearance& appearance, bool active, bool pauseShown, int styleCount, bool languages, bool status,
                bool busy) {
  using G = HudControlGroup;
  // The order here is the row's order, and IsSymmetric compares whole lists, so moving a rule can
  // break its match. The indicator appears while busy even with the recording dot switched off.
  const std::pair<G, bool> rules[] = {
      {G::Indicator, appearance.ShowsRecordingDot || busy},
      {G::Mode, appearance.ShowsModeButton},
      {G::Status, status},
      {G::Level, appearance.ShowsLevel},
      {G::Count, active && appearance.ShowsModeButton},
      {G::Terms, appearance.ShowsTermPreset},
      {G::Pause, active && pauseShown && appearance.ShowsSecretaryPauseControl},
      {G::Styles, styleCount > 0},
      {G::Languages, languages},
      {G::Close, appearance.ShowsCloseButton},
  };
  HudPanel groups;
  for (const auto& [group, shown] : rules) {
    if (shown) groups.push_back(group);
  }
  return groups;
}

HudPanel OnPanel(const HudPanel& groups, bool indicatorOn, bool modeShown, bool countPositive, bool presetPresent) {
  HudPanel panel;
  for (HudControlGroup group : groups) {
    // Four groups can be dropped here; the others pass through, and the order is kept.
    const bool dropped = (group == HudControlGroup::Indicator && !indicatorOn) || (group == HudControlGroup::Mode && !modeShown) ||
                         (group == HudControlGroup::Count && !countPositive) || (group == HudControlGroup::Terms && !presetPresent);
    if (!dropped) panel.push_back(group);
  }
  return panel;
}

bool Has(const HudPanel& panel, HudControlGroup group) { return std::find(panel.begin(), panel.end(), group) != panel.end(); }

bool IsSymmetric(const HudPanel& panel) {
  return panel == HudPanel{HudControlGroup::Indicator, HudControlGroup::Level, HudControlGroup::Close};
}

bool IsFloatingIndicator(const HudPanel& panel, const QString& levelStyle) {
  return panel == HudPanel{HudControlGroup::Level} && levelStyle != QLatin1String("bar");
}

double IndicatorSlotWidth(const HudPanel& panel) { return IsSymmetric(panel) ? 20 : 10; }

double CloseGapExtra(const HudPanel& panel) {
  // The wider gap needs a neighbour to stand apart from, hence at least two groups; the symmetric
  // panel is left out so that its sides stay even.
  return Has(panel, HudControlGroup::Close) && panel.size() >= 2 && !IsSymmetric(panel) ? 10 : 0;
}

ExtraShares DistributeExtra(const HudPanel& panel, const QString& levelStyle, double extra) {
  // Written as a negation so that NaN is refused along with zero and negative widths.
  if (!(extra > 0)) return {};
  // Tested before symmetry: a bar can stretch, so it takes the whole extra even on a symmetric
  // panel. Other styles keep their size, and the extra goes into the gaps, in equal halves when
  // symmetric.
  if (Has(panel, HudControlGroup::Level) && levelStyle == QLatin1String("bar")) return {extra, 0, 0};
  if (IsSymmetric(panel)) return {0, extra / 2, extra / 2};
  return {0, 0, extra};
}

StatusSlot GrowStatusSlot(double current, double natural, double extra) {
  const double c = std::max(0.0, current);
  const double e = std::max(0.0, extra);
  // With current 50, natural 80 and extra 100 the slot becomes 80 and 70 is left over. With
  // natural 30 the slot stays at 50 and the whole 100 is returned.
  const double slot = std::min(c + e, std::max(c, natural));
  return {slot, std::max(0.0, c + e - slot)};
}

bool ShowsChoiceDivider(const HudPanel& panel, bool roomy) {
  // Spare room removes the divider only when the languages stand without styles.
  return Has(panel, HudControlGroup::Styles) || (Has(panel, HudControlGroup::Languages) && !roomy);
}

bool IsModeName(const QString& key) {
  return key == QLatin1String("hud.listening") || key == QLatin1String("hud.listeningTranslated") ||
         key == QLatin1String("hud.listeningSecretary");
}

}  // namespace HudControlGroups
