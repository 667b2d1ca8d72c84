// The level indicator's arithmetic: sizes, level clamp and easing, shapes and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Hud/HudIndicatorGeometry.h"

namespace {

using namespace Qt::StringLiterals;
namespace Geometry = HudIndicatorGeometry;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(HudIndicatorGeometry, SizesAndLevels) {
  // The bar is 44 by 6 at scale 1. The scale applies first and the extra width is added unscaled:
  // 44 * 2 + 10 = 98.
  EXPECT_EQ(Geometry::Size(u"bar"_s, 2, 10), (Geometry::Extent{98, 12}));
  EXPECT_EQ(Geometry::Size(u"bars"_s, 2, 10), (Geometry::Extent{128, 48})) << "only the bar widens";
  EXPECT_EQ(Geometry::Size(u"bar"_s, 1, std::nan("")), (Geometry::Extent{44, 6}));
  EXPECT_EQ(Geometry::Size(u"bar"_s, 1, -3), (Geometry::Extent{44, 6}));
  EXPECT_EQ(Geometry::Size(u"sparkles"_s, 1, 5), (Geometry::Extent{44, 6})) << "an unknown style sizes as the bar";

  // Infinity counts as an unreadable level and shows silence, not the full level that plain
  // clamping would give.
  EXPECT_EQ(Geometry::ClampLevel(kInfinity), 0);
  EXPECT_EQ(Geometry::ClampLevel(std::nan("")), 0);
  EXPECT_EQ(Geometry::ClampLevel(1.7), 1);
  EXPECT_EQ(Geometry::ClampLevel(-0.2), 0);
  // The sign is checked on its own because -0.0 == 0 holds, so an equality check would not notice
  // a negative zero.
  EXPECT_FALSE(std::signbit(Geometry::ClampLevel(-0.0)));
  EXPECT_EQ(Geometry::EaseOut(0.5), 0.75);
  // Progress is limited to 1 before the curve 1 - (1 - t)^2 is applied. Without the limit, 3 would
  // give -3.
  EXPECT_EQ(Geometry::EaseOut(3), 1);
}

// Apart from the first row, each case breaks one condition of easing: a rising level, an animated
// style, full motion and an unchanged style.
TEST(HudIndicatorGeometry, OnlyARiseInAnAnimatedStyleEases) {
  const struct {
    const char* name;
    QString style;
    double previous, next;
    bool reduced, styleChanged, animates;
  } cases[] = {
      {"rise", u"wave"_s, 0.2, 0.5, false, false, true},     {"drop to silence", u"wave"_s, 0.2, 0, false, false, false},
      {"plain bar", u"bar"_s, 0.2, 0.5, false, false, false}, {"reduced motion", u"dots"_s, 0.2, 0.5, true, false, false},
      {"new style", u"dots"_s, 0.2, 0.5, false, true, false}, {"same target", u"dots"_s, 0.5, 0.5, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Geometry::Animates(c.style, c.previous, c.next, c.reduced, c.styleChanged), c.animates) << c.name;
  }
}

TEST(HudIndicatorGeometry, ShapesAtSilenceAndAtFullLevel) {
  const auto flat = Geometry::WavePoints(0);
  ASSERT_EQ(flat.size(), 49u);
  for (const auto& point : flat) EXPECT_DOUBLE_EQ(point.Y, 12);
  EXPECT_EQ(flat.front().X, 6);
  EXPECT_EQ(flat.back().X, 78);
  const auto loud = Geometry::WavePoints(1);
  // The wave stays pinned to the centre line at both ends at any loudness. A tolerance is used
  // because the computed ends may differ from 12 by a rounding error.
  EXPECT_NEAR(loud.front().Y, 12, 1e-9);
  EXPECT_NEAR(loud.back().Y, 12, 1e-9);

  const auto quiet = Geometry::Bars(0);
  ASSERT_EQ(quiet.size(), 11u);
  for (std::size_t i = 0; i < quiet.size(); ++i) {
    // At silence the bars are squares of 2.5 centred on the line at 12, as 10.75 + 1.25 = 12, and
    // one starts every 4.5 units.
    EXPECT_EQ(quiet[i], (Geometry::Rect{6.75 + 4.5 * i, 10.75, 2.5, 2.5})) << i;
  }
  const auto dots = Geometry::Dots(1);
  ASSERT_EQ(dots.size(), 5u);
  EXPECT_DOUBLE_EQ(dots[2].Diameter, 8.4) << "the middle dot grows most";
  EXPECT_EQ(Geometry::Dots(0)[4], (Geometry::Dot{4, 60, 12}));
  EXPECT_EQ(Geometry::Ribbon(0.5), (Geometry::RibbonSizes{70, 8.5, 27, 0.55 * 8.5}));
  EXPECT_EQ(Geometry::GlowRadius(1.5), 4);
  EXPECT_DOUBLE_EQ(Geometry::GlowOpacity(u"ribbon"_s, 0.5), 0.45);
  EXPECT_DOUBLE_EQ(Geometry::GlowOpacity(u"wave"_s, 0.5), 0.4);
}

TEST(HudIndicatorGeometry, SmoothGivesOneCurvePerGapWithControlsASixthIn) {
  // A curve needs two points, so a single one gives an empty result and not a degenerate curve.
  EXPECT_TRUE(Geometry::Smooth({{1, 1}}).empty());
  const auto curves = Geometry::Smooth({{0, 0}, {6, 12}});
  ASSERT_EQ(curves.size(), 1u);
  // The controls lie a sixth of the way in from either end: from (0, 0) to (6, 12) that is (1, 2)
  // and (5, 10). The start point is not part of the curve; the end point comes last.
  EXPECT_EQ(curves[0], (Geometry::Curve{{1, 2}, {5, 10}, {6, 12}}));
  EXPECT_EQ(Geometry::Smooth(Geometry::WavePoints(0.5)).size(), 48u);
}

TEST(HudIndicatorGeometry, ColoursPackRedInTheLowByte) {
  const struct {
    QString text;
    // Red is the low byte, then green, then blue, so "#ff8800" becomes 0x0088FF. Text that is not
    // a hash with six hex digits gives white and raises no error.
    std::uint32_t packed;
  } cases[] = {
      {u"#FF0000"_s, 0x0000FF}, {u"#ff8800"_s, 0x0088FF}, {u"FF0000"_s, 0xFFFFFF}, {u"#FF00001"_s, 0xFFFFFF}, {u"#GG0000"_s, 0xFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(Geometry::ColorFromHex(c.text), c.packed) << c.text.toStdString();
  // 255 * 0.3 = 76.5 becomes 76, which is 0x4C. Rounding halves up would give 0x4D.
  EXPECT_EQ(Geometry::BlendWithWhite(0x000000, 0.3), 0x4C4C4Cu) << "76.5 rounds to even";
  EXPECT_EQ(Geometry::BlendWithWhite(0x0000FF, 1), 0xFFFFFFu);
}

}  // namespace
