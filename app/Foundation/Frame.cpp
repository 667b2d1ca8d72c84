/*
 * Converts a window rectangle to JSON and back, ignoring members other than the four it knows.
 */
#include "Foundation/Frame.h"

#include <cmath>

namespace {

std::optional<double> FiniteNumber(const nlohmann::json& node, const char* key) {
  const auto found = node.find(key);
  if (found == node.end() || !found->is_number()) return std::nullopt;
  const double value = found->get<double>();
  // A json value built in memory can hold NaN or infinity, and a NaN size would pass the `<= 0`
  // tests in FromJson.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

nlohmann::ordered_json Frame::ToJson() const { return {{"x", X}, {"y", Y}, {"width", Width}, {"height", Height}}; }

std::optional<Frame> Frame::FromJson(const nlohmann::json& node) {
  if (!node.is_object()) return std::nullopt;
  const auto x = FiniteNumber(node, "x");
  const auto y = FiniteNumber(node, "y");
  const auto width = FiniteNumber(node, "width");
  const auto height = FiniteNumber(node, "height");
  // Only the size is bounded: x = -1200 is accepted, width = 0 is not.
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return Frame{*x, *y, *width, *height};
}
