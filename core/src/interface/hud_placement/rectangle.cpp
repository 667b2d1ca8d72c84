/*
 * Reads rectangles and points out of JSON objects, giving an empty result and never a partly
 * filled shape when a key is missing or its value does not read as a number.
 */
#include "interface/hud_placement/rectangle.h"

#include <string_view>

#include "json/keys.h"

namespace pelko::hud_placement {
namespace {

// The caller must first check that the value is an object; a missing key and an unreadable number
// end in the same empty result.
std::optional<double> number_at(const json::Value& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return json::Number{}.read(*found);
}

}  // namespace

std::optional<Rectangle> RectangleKind::read(const json::Value& value) const {
  if (!value.is_object()) return std::nullopt;
  const auto x = number_at(value, "x");
  const auto y = number_at(value, "y");
  const auto width = number_at(value, "width");
  const auto height = number_at(value, "height");
  if (!x || !y || !width || !height) return std::nullopt;
  return Rectangle{*x, *y, *width, *height};
}

std::optional<Point> PointKind::read(const json::Value& value) const {
  if (!value.is_object()) return std::nullopt;
  const auto x = number_at(value, "x");
  const auto y = number_at(value, "y");
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

}  // namespace pelko::hud_placement
