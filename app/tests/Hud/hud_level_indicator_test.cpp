// The level indicator control: its bounded settings and when it eases towards a new level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Hud/HudLevelIndicator.h"

namespace {

using namespace Qt::StringLiterals;

TEST(HudLevelIndicator, SettingsAreBoundedAndSizeFollowsStyleAndScale) {
  HudLevelIndicator indicator;
  // Zero and negative scales fall back to 1, since either would leave the control without a usable
  // size.
  indicator.SetScale(0);
  EXPECT_EQ(indicator.Scale(), 1);
  indicator.SetScale(-2);
  EXPECT_EQ(indicator.Scale(), 1);
  indicator.SetGlow(1.5);
  EXPECT_EQ(indicator.Glow(), 1);
  // NaN would slip through a plain comparison with 0 and 1, so it has to be caught on its own.
  indicator.SetGlow(std::nan(""));
  EXPECT_EQ(indicator.Glow(), 0);
  indicator.SetExtraWidth(-4);
  EXPECT_EQ(indicator.ExtraWidth(), 0);

  indicator.SetScale(2);
  indicator.SetExtraWidth(10);
  // The control follows the shared geometry: 44 * 2 + 10 = 98 for the bar, and 64 * 2 = 128 for
  // the bars, which ignore the extra width.
  EXPECT_EQ(indicator.implicitWidth(), 98);
  EXPECT_EQ(indicator.implicitHeight(), 12);
  indicator.SetLevelStyle(u"bars"_s);
  EXPECT_EQ(indicator.implicitWidth(), 128) << "only the bar widens";
}

TEST(HudLevelIndicator, EasesOnlyARiseOfAVisibleAnimatedStyle) {
  HudLevelIndicator indicator;
  indicator.SetLevel(0.6);
  EXPECT_FALSE(indicator.IsEasing()) << "the bar jumps";
  EXPECT_EQ(indicator.ShownLevel(), 0.6);

  indicator.SetLevelStyle(u"wave"_s);
  // The level equals the old one, but the call still matters: it uses up the change of style, so
  // that the rise to 0.9 below can ease.
  indicator.SetLevel(0.6);
  EXPECT_FALSE(indicator.IsEasing()) << "the first level after a change of style jumps, even when equal";
  indicator.SetLevel(0.9);
  EXPECT_TRUE(indicator.IsEasing());
  // During a transition there are two levels: the target takes the new value at once, and the
  // shown level catches up with it.
  EXPECT_EQ(indicator.TargetLevel(), 0.9);
  EXPECT_EQ(indicator.property("value").toDouble(), 0.9) << "the reported value is the target";
  EXPECT_LT(indicator.ShownLevel(), 0.9);

  // Hiding settles the shown level at 0.9, so the control does not return later in the middle of a
  // transition.
  indicator.setVisible(false);
  EXPECT_FALSE(indicator.IsEasing()) << "hiding ends the transition at the target";
  EXPECT_EQ(indicator.ShownLevel(), 0.9);
  indicator.SetLevel(1);
  EXPECT_FALSE(indicator.IsEasing()) << "a hidden indicator does not ease";

  indicator.setVisible(true);
  indicator.SetLevel(std::numeric_limits<double>::infinity());
  EXPECT_EQ(indicator.ShownLevel(), 0) << "not a number shows as silence, at once";
  // The shown level is 0 and the wave is visible, so the step to 0.5 would ease if motion were not
  // reduced.
  indicator.ReducesMotion = true;
  indicator.SetLevel(0.5);
  EXPECT_FALSE(indicator.IsEasing());
}

}  // namespace
