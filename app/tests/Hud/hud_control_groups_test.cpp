// The capsule row's groups, the panel actually shown and the sharing of spare width.
#include <gtest/gtest.h>

#include <cmath>

#include "Hud/HudAppearance.h"
#include "Hud/HudControlGroups.h"

namespace {

using namespace Qt::StringLiterals;
using G = HudControlGroup;
namespace Groups = HudControlGroups;

// Switches on the optional groups, so that a group missing from a result is missing because of the
// arguments or of a field the test turned off.
HudAppearance Everything() {
  HudAppearance appearance;
  appearance.ShowsLevel = appearance.ShowsModeButton = appearance.ShowsTermPreset = true;
  appearance.ShowsSecretaryPauseControl = appearance.ShowsRecordingDot = appearance.ShowsCloseButton = true;
  appearance.LevelStyle = u"bar"_s;
  return appearance;
}

TEST(HudControlGroups, GroupsFollowTheAppearanceAndTheRunInRowOrder) {
  const HudAppearance all = Everything();
  EXPECT_EQ(Groups::Groups(all, true, true, 2, true, true, false),
            (HudPanel{G::Indicator, G::Mode, G::Status, G::Level, G::Count, G::Terms, G::Pause, G::Styles, G::Languages, G::Close}));

  HudAppearance quiet = all;
  quiet.ShowsRecordingDot = false;
  quiet.ShowsModeButton = false;
  // `ShowsSecretaryPauseControl` is still on here, yet there is no pause group because the third
  // argument is false. The indicator stays without the recording dot because the last argument,
  // busy, is true.
  EXPECT_EQ(Groups::Groups(quiet, true, false, 0, false, false, true), (HudPanel{G::Indicator, G::Level, G::Terms, G::Close}))
      << "busy keeps the indicator; no mode button, no count";
  // The third argument allows a pause, but with the second one false there is no active run to
  // pause.
  EXPECT_EQ(Groups::Groups(all, false, true, 0, false, false, false), (HudPanel{G::Indicator, G::Mode, G::Level, G::Terms, G::Close}))
      << "count and pause need an active run";
}

TEST(HudControlGroups, OnPanelDropsWhatHasNothingToShow) {
  const HudPanel groups{G::Indicator, G::Mode, G::Level, G::Count, G::Terms, G::Close};
  // The four flags decide about the indicator, mode, count and terms. Level and close have no flag
  // and stay, and the order of the row is kept.
  EXPECT_EQ(Groups::OnPanel(groups, false, false, false, false), (HudPanel{G::Level, G::Close}));
  EXPECT_EQ(Groups::OnPanel(groups, true, true, true, true), groups);
}

// Symmetric means exactly indicator, level and close. That panel gets an indicator slot of 20
// instead of 10, and one extra group is enough to lose it.
TEST(HudControlGroups, SymmetricPanelGetsAWideSlotAndEvenSplit) {
  const struct {
    const char* name;
    HudPanel panel;
    QString style;
    double slot;
    double closeGap;
    // The three shares add up to the full 40 in each row, so no spare width is lost. The bar takes
    // all of it on a symmetric panel, the wave splits it 20 and 20, and the other panels put it in
    // the last share.
    Groups::ExtraShares shares;  // of an extra 40
  } cases[] = {
      {"symmetric wave", {G::Indicator, G::Level, G::Close}, u"wave"_s, 20, 0, {0, 20, 20}},
      {"symmetric bar widens the bar", {G::Indicator, G::Level, G::Close}, u"bar"_s, 20, 0, {40, 0, 0}},
      {"one more group", {G::Indicator, G::Status, G::Level, G::Close}, u"wave"_s, 10, 10, {0, 0, 40}},
      {"close alone", {G::Close}, u"wave"_s, 10, 0, {0, 0, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Groups::IndicatorSlotWidth(c.panel), c.slot) << c.name;
    EXPECT_EQ(Groups::CloseGapExtra(c.panel), c.closeGap) << c.name;
    EXPECT_EQ(Groups::DistributeExtra(c.panel, c.style, 40), c.shares) << c.name;
    // A negative extra gives no shares at all, so a panel that is too narrow never gets negative
    // widths. NaN is treated the same way below.
    EXPECT_EQ(Groups::DistributeExtra(c.panel, c.style, -1), Groups::ExtraShares{}) << c.name;
  }
  EXPECT_EQ(Groups::DistributeExtra({G::Level}, u"bar"_s, std::nan("")), Groups::ExtraShares{});
  // The indicator floats when the level is alone on the panel and its style is not the bar. A
  // close button beside it is enough to end that.
  EXPECT_TRUE(Groups::IsFloatingIndicator({G::Level}, u"dots"_s));
  EXPECT_FALSE(Groups::IsFloatingIndicator({G::Level}, u"bar"_s));
  EXPECT_FALSE(Groups::IsFloatingIndicator({G::Level, G::Close}, u"dots"_s));
}

TEST(HudControlGroups, StatusSlotGrowsToItsTextAndGivesBackTheRest) {
  // The slot needs 150 more to reach its text width of 250 and takes that from the spare 200,
  // which leaves 50.
  EXPECT_EQ(Groups::GrowStatusSlot(100, 250, 200), (Groups::StatusSlot{250, 50}));
  // A slot already wider than its text neither shrinks nor takes any of the spare width.
  EXPECT_EQ(Groups::GrowStatusSlot(300, 250, 40), (Groups::StatusSlot{300, 40}));
  // Negative spare width adds nothing, and it is handed back as 0 so that the next user of the
  // rest does not shrink.
  EXPECT_EQ(Groups::GrowStatusSlot(120, 250, -30), (Groups::StatusSlot{120, 0}));
}

TEST(HudControlGroups, ChoiceDividerAndModeCaptions) {
  EXPECT_TRUE(Groups::ShowsChoiceDivider({G::Languages}, false));
  // With languages alone the flag suppresses the divider; with styles in the row as well the
  // divider shows in spite of it.
  EXPECT_FALSE(Groups::ShowsChoiceDivider({G::Languages}, true));
  EXPECT_TRUE(Groups::ShowsChoiceDivider({G::Styles, G::Languages}, true));
  EXPECT_TRUE(Groups::IsModeName(u"hud.listeningSecretary"_s));
  EXPECT_FALSE(Groups::IsModeName(u"hud.recognizing"_s));
  // Keys are compared with their case, so "HUD.listening" is not a mode name.
  EXPECT_FALSE(Groups::IsModeName(u"HUD.listening"_s));
}

}  // namespace
