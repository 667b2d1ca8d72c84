// The chips window above the HUD: its place, its colours and when its row slides.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Hud/DraftChipsWindow.h"

namespace {

using namespace Qt::StringLiterals;

// GoogleTest builds a new fixture for each test, so no line, colour or place carries over from one
// test to the next.
class DraftChipsWindowTest : public ::testing::Test {
 protected:
  DraftChipsWindowTest() : chips(Strings::For(u"en"_s)) {}
  DraftChipsWindow chips;
};

TEST_F(DraftChipsWindowTest, SitsCentredAboveTheHudInsideTheWorkingArea) {
  const double width = std::max(300.0, chips.MinimumWidth());
  // The position and the working area are in pixels, the HUD width of 300 is in logical units, and
  // the last argument is the scale. Centring gives 1000 + (300 - width) * 2 / 2, so the scale
  // cancels out of X. The row sits 72 pixels above the HUD, 36 logical units at scale 2, hence
  // 828.
  chips.PlaceAbove({1000, 900}, 300, {0, 0, 3840, 1040}, 2);
  EXPECT_EQ(chips.Window().width(), static_cast<int>(std::ceil(width)));
  EXPECT_EQ(chips.Position(), (PixelPoint{static_cast<std::int32_t>(std::nearbyint(1000 + (300 - width))), 828}));

  chips.PlaceAbove({-50, 10}, 300, {0, 0, 3840, 1040}, 1);
  EXPECT_EQ(chips.Position(), (PixelPoint{0, 0})) << "never beyond the left or the top";
  // At scale 1 logical units equal pixels, so the window's width can be added to the X position
  // directly.
  chips.PlaceAbove({3800, 500}, 300, {0, 0, 3840, 1040}, 1);
  EXPECT_EQ(chips.Position().X + chips.Window().width(), 3840) << "never beyond the right";
}

TEST_F(DraftChipsWindowTest, AddedWordsSlideAndACorrectionJumps) {
  chips.PlaceAbove({0, 500}, 600, {0, 0, 1920, 1040}, 1);
  chips.SetLine(DraftLine{u"Hello"_s, u" world"_s});
  EXPECT_TRUE(chips.Content()->property("slides").toBool());
  // "world" became "word", so the unchanged prefix is one word where two were shown. The row must
  // jump, although a third word was added as well.
  chips.SetLine(DraftLine{u"Hello"_s, u" word again"_s});
  EXPECT_FALSE(chips.Content()->property("slides").toBool()) << "an earlier word changed";
  EXPECT_EQ(chips.Words().size(), 3u);
  chips.SetLine(DraftLine{u" "_s, QString()});
  EXPECT_TRUE(chips.Words().empty());
}

TEST_F(DraftChipsWindowTest, LightChipsGetDarkTextAndItDrawsOffscreen) {
  chips.ApplyBackground(u"#FFFFFF"_s, 0.9);
  EXPECT_TRUE(chips.Content()->property("darkText").toBool());
  // The opacity becomes an alpha byte: 0.9 * 255 = 229.5, rounded to 230.
  EXPECT_EQ(chips.Content()->property("chipBackground").value<QColor>().alpha(), 230);
  chips.ApplyBackground(u"#000000"_s, 2);
  EXPECT_FALSE(chips.Content()->property("darkText").toBool());

  chips.PlaceAbove({0, 500}, 420, {0, 0, 1920, 1040}, 1);
  chips.SetLine(DraftLine{u"The live draft shows "_s, u"as chips above the capsule"_s});
  chips.Window().setColor(QColor(0x6A, 0x7F, 0x99));
  chips.Show();
  const QImage image = chips.Window().grabWindow();
  // A failed grab gives a null image, and the assertion stops the test before it tries to save
  // one.
  ASSERT_FALSE(image.isNull());
  const QString folder = QCoreApplication::applicationDirPath() + u"/hud-snapshots"_s;
  // `QImage::save` does not create folders, so the path must exist first. `mkpath` also succeeds
  // when the folder is already there.
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + u"/draft-chips.png"_s));
}

}  // namespace
