// The dictation feedback's HUD as the shell places it: the capsule and its live-draft chips on the
// screen under the pointer. Also run on a screen scaled by 1.5 (see the test list), where the
// toolkit's units and the screen's pixels differ.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Hud/DictationHudWindow.h"
#include "Hud/DraftChipsWindow.h"
#include "Shell/Dictation/DictationFeedbackHud.h"
#include "Shell/Dictation/ShellHud.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class DictationFeedbackHudTest : public DeskTest {};

// In the toolkit's units, whatever the screen's scaling: the capsule centred 24 above the working
// area's bottom, the chips centred 36 above the capsule.
TEST_F(DictationFeedbackHudTest, TheCapsuleAndItsChipsStandCentredAtTheirDistancesOnAnyScaling) {
  DictationFeedbackHud hud([] { return std::make_unique<DictationHudWindow>(Strings::For(u"en"_s)); }, &ShellHud::PlaceHud);
  hud.ShowPlaced();
  HudAppearance appearance = HudAppearance::Default();
  appearance.DraftPresentation = u"chips"_s;
  hud.ShowChips(DraftLine{u"Hello"_s, u" world"_s}, appearance);
  ASSERT_NE(hud.Window(), nullptr);
  ASSERT_NE(hud.Chips(), nullptr);

  const QQuickWindow& capsule = hud.Window()->Window();
  const QQuickWindow& chips = hud.Chips()->Window();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const double capsuleCentre = capsule.x() + capsule.width() / 2.0;
  EXPECT_NEAR(capsuleCentre, area.x() + area.width() / 2.0, 1);
  EXPECT_NEAR(capsule.y() + hud.Window()->View().Capsule()->implicitHeight(), area.y() + area.height() - 24, 1);
  EXPECT_NEAR(chips.x() + chips.width() / 2.0, capsuleCentre, 1);
  EXPECT_NEAR(chips.y(), capsule.y() - 36, 1);
  hud.HideChips();
  hud.Hide();
}

}  // namespace
