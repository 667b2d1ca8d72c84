// The HUD window: automatic or held width, edge drags and the double click back to natural width.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>
#include <limits>

#include "Hud/DictationHudWindow.h"
#include "Hud/HudLanguageChips.h"
#include "Hud/signal_record.h"

namespace {

using namespace Qt::StringLiterals;
using HudEdgeResize::Edge;

// Starts each test with an automatic width and remembers the natural width as the measure for the
// others. The fixed position gives the edge and centre checks known coordinates.
class DictationHudWindowTest : public ::testing::Test {
 protected:
  DictationHudWindowTest() : hud(Strings::For(u"en"_s)) {
    natural = hud.View().NaturalWidth();
    hud.Window().setPosition(800, 900);
  }
  DictationHudWindow hud;
  double natural = 0;
};

TEST_F(DictationHudWindowTest, SizesToTheCapsuleUntilAWidthIsPreferred) {
  EXPECT_EQ(hud.Window().width(), static_cast<int>(std::ceil(natural)));
  EXPECT_TRUE(hud.Root()->findChild<QQuickItem*>(u"LeftEdge"_s) != nullptr);
  EXPECT_TRUE(hud.Root()->findChild<QQuickItem*>(u"RightEdge"_s) != nullptr);
  hud.SetPreferredWidth(natural + 100);
  EXPECT_EQ(hud.HeldWidth(), natural + 100);
  EXPECT_TRUE(hud.View().IsRoomy());
  // Infinite, negative and NaN widths all mean automatic: the preferred width becomes 0 and no
  // width is held.
  for (double automatic : {std::numeric_limits<double>::infinity(), -1.0, std::nan("")}) {
    hud.SetPreferredWidth(automatic);
    EXPECT_EQ(hud.PreferredWidth(), 0);
    EXPECT_FALSE(hud.HeldWidth());
  }
  EXPECT_EQ(hud.Window().width(), static_cast<int>(std::ceil(natural)));
}

TEST_F(DictationHudWindowTest, DraggingTheLeftEdgeWidensToTheLeftAndReportsAtTheEnd) {
  const auto chosen = Record<double>(&hud, &DictationHudWindow::WidthChosen);
  const int right = hud.Window().x() + hud.Window().width();
  // Drags are measured from this starting point, not from the last move. 810 to 710 is 100 to the
  // left and widens by 100; 1500 is 690 to the right and would narrow the window, so the natural
  // width holds.
  hud.BeginDrag(Edge::Left, 810);
  hud.Drag(710);
  EXPECT_EQ(hud.Window().width(), static_cast<int>(std::ceil(natural + 100)));
  // Position and size are whole pixels while the natural width may be a fraction, hence the
  // tolerance of 1.
  EXPECT_NEAR(hud.Window().x() + hud.Window().width(), right, 1) << "the right side stays";
  hud.Drag(1500);
  EXPECT_EQ(hud.PreferredWidth(), natural) << "never narrower than natural";
  // The moves themselves report nothing; only EndDrag sends the final width, once.
  EXPECT_EQ(chosen->size(), 0);
  hud.EndDrag();
  ASSERT_EQ(chosen->size(), 1);
  EXPECT_EQ((*chosen)[0], natural);
}

TEST_F(DictationHudWindowTest, ADoubleClickReturnsToTheNaturalWidthAroundTheOldCentre) {
  const auto chosen = Record<double>(&hud, &DictationHudWindow::WidthChosen);
  hud.SetPreferredWidth(natural + 200);
  const double centre = hud.Window().x() + hud.Window().width() / 2.0;
  hud.ReturnToNaturalWidth();
  EXPECT_FALSE(hud.HeldWidth());
  EXPECT_NEAR(hud.Window().x() + hud.Window().width() / 2.0, centre, 1);
  ASSERT_EQ(chosen->size(), 1);
  // Reports 0, the value for automatic, and not the natural width in pixels.
  EXPECT_EQ((*chosen)[0], 0);
}

// Pressing the mode button over to translated dictation brings in the language chips: the window
// takes them and the close button at once (a snapshot may follow before the next frame), whether
// its width follows the capsule or is held.
TEST_F(DictationHudWindowTest, TakesTheLanguageChipsTheModeButtonBringsInAtOnce) {
  using HudLanguageChips::ChipState;
  hud.View().ShowChoices({}, QString(), {{u"de"_s, ChipState::Ready, {}}, {u"fr"_s, ChipState::Ready, {}}}, u"de"_s);
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "automatic");
    hud.View().ShowMode(u"plainDictation"_s);
    const double plain = hud.View().NaturalWidth();
    // The held width is only 10 above the plain one, so the chips cannot fit into it and the
    // window has to grow past it.
    hud.SetPreferredWidth(held ? plain + 10 : 0);
    QMetaObject::invokeMethod(hud.View().Element(u"Mode"_s), "clicked");
    // Read straight after the click, with no event processing between, so a resize left for later
    // would fail here.
    const int shown = hud.Window().width();
    ASSERT_EQ(hud.View().CurrentMode(), u"translatedDictation"_s);
    const double translated = hud.View().NaturalWidth();
    // Makes sure that the chips need clearly more than the 10 spare pixels; otherwise the held
    // case would prove nothing.
    ASSERT_GT(translated, plain + 40);
    EXPECT_GE(shown, static_cast<int>(std::ceil(translated)));
  }
}

TEST_F(DictationHudWindowTest, PlacedCentredTwentyFourPixelsAboveTheBottomOfTheWorkingArea) {
  hud.PlaceOn({100, 50, 1920, 1040});
  const int width = hud.Window().width();
  // The area starts at x 100, so a capsule 400 wide would stand at 100 + 760 = 860. Its lower edge
  // belongs at 50 + 1040 - 24 = 1066.
  EXPECT_NEAR(hud.Window().x(), 100 + (1920 - natural) / 2, 1);
  EXPECT_NEAR(hud.Window().y() + hud.View().Capsule()->implicitHeight(), 50 + 1040 - 24, 1);
  EXPECT_LE(hud.Window().x() + width, 100 + 1920);
}

}  // namespace
