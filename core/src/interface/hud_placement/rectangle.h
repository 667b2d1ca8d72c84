#pragma once

#include <optional>

#include "json/value.h"

namespace pelko::hud_placement {

// A rectangle in the caller's coordinates: one corner at (x, y), extending by width and height.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

// Request kinds (see json/keys.h): an object with every one of its number keys present; other
// keys are ignored.
struct RectangleKind {
  using type = Rectangle;
  std::optional<type> read(const json::Value& value) const;
};

struct PointKind {
  using type = Point;
  std::optional<type> read(const json::Value& value) const;
};

}  // namespace pelko::hud_placement
