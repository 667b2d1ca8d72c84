/*
 * Places the HUD in two stages, first choosing between the saved and the default origin, then
 * clamping each axis on its own, and tests points against a screen.
 */
#include "interface/hud_placement/placement.h"

#include <cmath>

namespace pelko::hud_placement {
namespace {

// The comparisons are strict, so a HUD that merely touches an edge does not overlap, nor does one
// with a NaN coordinate.
bool overlaps(const Rectangle& screen, HudSize hud, Point origin) {
  return screen.x + screen.width > origin.x && origin.x + hud.width > screen.x &&
         screen.y + screen.height > origin.y && origin.y + hud.height > screen.y;
}

// fmax and fmin let a NaN lose to the other operand.
double pulled_inside(double value, double low, double extent, double size) {
  const double high = low + extent - size;
  // With low 0, extent 100 and size 30, high is 70 and a value of 90 becomes 70; a size of 100 or
  // more gives low.
  if (!(high > low)) return low;
  return std::fmin(std::fmax(value, low), high);
}

}  // namespace

Point hud_origin(const Rectangle& screen, HudSize hud, double bottom_margin, const std::optional<Point>& saved) {
  const Point candidate = saved && overlaps(screen, hud, *saved)
                              ? *saved
                              : Point{screen.x + (screen.width - hud.width) * 0.5, screen.y + bottom_margin};
  return {pulled_inside(candidate.x, screen.x, screen.width, hud.width),
          pulled_inside(candidate.y, screen.y, screen.height, hud.height)};
}

bool holds(const Rectangle& screen, Point point) {
  return point.x >= screen.x && point.y >= screen.y && point.x < screen.x + screen.width &&
         point.y < screen.y + screen.height;
}

}  // namespace pelko::hud_placement
