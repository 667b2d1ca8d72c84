#pragma once

#include <cstddef>
#include <optional>

#include "interface/hud_placement/rectangle.h"

namespace pelko::hud_placement {

struct HudSize {
  double width = 0;
  double height = 0;
};

// The HUD's origin on the active screen: the saved position while a HUD of the current size there
// would still overlap the screen, else centred across the screen at the bottom margin from its
// edge; either way pulled inside the screen where the screen has room for the HUD.
Point hud_origin(const Rectangle& screen, HudSize hud, double bottom_margin, const std::optional<Point>& saved);

// Whether the point lies on the screen; the edges at x and y are inside, the far edges outside.
bool holds(const Rectangle& screen, Point point);

}  // namespace pelko::hud_placement
