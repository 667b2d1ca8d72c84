#include <cmath>

#include "interface/hud_placement/rectangle.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::history_placement {
namespace {

using hud_placement::Rectangle;
using hud_placement::RectangleKind;
using json::Keys;
using json::Value;

// Between the history window and the window it opens beside.
constexpr double gap = 12;

double positive_size(const Keys& size, std::string_view key) {
  const double value = size.required<json::Number>(key);
  if (!std::isfinite(value) || !(value > 0)) throw json::Refused{};
  return value;
}

// Left of the other window, kept inside the area; where the window does not fit, the area's
// left and top edges win. A value that is not a number loses each comparison.
Value placement_answer(const Keys& keys) {
  const Value* history = keys.find("history");
  if (history == nullptr) throw json::Refused{};
  const Keys size(*history);
  const double width = positive_size(size, "width");
  const double height = positive_size(size, "height");
  const Rectangle beside = keys.required<RectangleKind>("beside");
  const Rectangle area = keys.required<RectangleKind>("area");
  const double x = std::fmax(area.x, std::fmin(beside.x - gap - width, area.x + area.width - width));
  const double y = std::fmax(area.y, std::fmin(beside.y, area.y + area.height - height));
  return {{"x", x}, {"y", y}};
}

}  // namespace
}  // namespace pelko::history_placement

extern "C" char* pelko_history_placement(const char* request) {
  return pelko::json::answer_keys(request, pelko::history_placement::placement_answer);
}
