// Widening the HUD by its edges: the width's bounds and the frame after a drag.
#include <gtest/gtest.h>

#include <limits>

#include "Hud/HudEdgeResize.h"

namespace {

using HudEdgeResize::Edge;
using HudEdgeResize::WindowFrame;

// The natural width raises the request first, and the upper limits cut the result afterwards. That
// order decides the case of a natural 1500: it becomes 1200, so the limit wins over the natural
// width.
TEST(HudEdgeResize, WidthStaysBetweenTheNaturalWidthAndTheLimits) {
  const struct {
    const char* name;
    double requested, natural, screen, maximum, width;
  } cases[] = {
      {"automatic", 0, 300, 1920, 1200, 300},
      {"negative is automatic", -1, 300, 1920, 1200, 300},
      {"wider", 500, 300, 1920, 1200, 500},
      {"not narrower than natural", 200, 300, 1920, 1200, 300},
      {"screen less 32", 5000, 300, 1000, 1200, 968},
      {"core maximum", 5000, 300, 1920, 1200, 1200},
      {"natural beyond the limit", 0, 1500, 1920, 1200, 1200},
      {"refused maximum", 500, 300, 1920, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HudEdgeResize::Width(c.requested, c.natural, c.screen, c.maximum), c.width) << c.name;
}

TEST(HudEdgeResize, DraggingAnEdgeKeepsTheOtherSideAndTheWorkingArea) {
  // A capsule of 300 at x 800 on a working area from 0 to 1920.
  EXPECT_EQ(HudEdgeResize::Frame(800, 300, Edge::Left, -100, 300, 0, 1920, 1200), (WindowFrame{700, 400}))
      << "left edge to the left: wider, right side stays";
  EXPECT_EQ(HudEdgeResize::Frame(800, 300, Edge::Right, 100, 300, 0, 1920, 1200), (WindowFrame{800, 400}));
  EXPECT_EQ(HudEdgeResize::Frame(800, 300, Edge::Right, -200, 300, 0, 1920, 1200), (WindowFrame{800, 300})) << "not below natural";
  // The room to the right is 1920 - 800 = 1120, which is less than the maximum of 1200. The margin
  // of 32 that `Width` keeps from the screen does not apply here.
  EXPECT_EQ(HudEdgeResize::Frame(800, 300, Edge::Right, 5000, 300, 0, 1920, 1200), (WindowFrame{800, 1120}))
      << "not past the working area's right edge";
  // The right side stays at 400, so the capsule can grow by 100 and no further, however far the
  // pointer goes.
  EXPECT_EQ(HudEdgeResize::Frame(100, 300, Edge::Left, -500, 300, 0, 1920, 1200), (WindowFrame{0, 400}))
      << "not past the working area's left edge";
}

}  // namespace
