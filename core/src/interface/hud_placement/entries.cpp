#include "interface/hud_placement/placement.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::hud_placement {
namespace {

using json::Keys;
using json::Value;

Value hud_origin_answer(const Keys& keys) {
  const auto screen = keys.required<RectangleKind>("activeScreen");
  const HudSize hud{keys.required<json::Number>("width"), keys.required<json::Number>("height")};
  const double margin = keys.required<json::Number>("bottomMargin");
  const auto saved = keys.optional<RectangleKind>("saved");
  const auto origin = hud_origin(screen, hud, margin, saved ? std::optional(Point{saved->x, saved->y}) : std::nullopt);
  return {{"x", origin.x}, {"y", origin.y}};
}

// Screens are read one by one up to the one that holds the point, and the fallback only when none
// does, so a malformed element or fallback past the answer does not refuse the request.
Value hud_screen_index_answer(const Keys& keys) {
  const auto point = keys.required<PointKind>("point");
  const auto screens = keys.required<json::Records>("screens");
  for (std::size_t index = 0; index < screens.size(); ++index) {
    const auto screen = RectangleKind{}.read(screens[index]);
    if (!screen) throw json::Refused{};
    if (holds(*screen, point)) return {{"index", index}};
  }
  const auto fallback = keys.optional<json::Signed>("fallbackIndex");
  std::optional<std::size_t> index;
  if (fallback && *fallback >= 0 && static_cast<std::uint64_t>(*fallback) < screens.size()) {
    index = static_cast<std::size_t>(*fallback);
  }
  return {{"index", json::or_null(index)}};
}

}  // namespace
}  // namespace pelko::hud_placement

extern "C" {

char* pelko_hud_origin(const char* request) {
  return pelko::json::answer_keys(request, pelko::hud_placement::hud_origin_answer);
}

char* pelko_hud_screen_index(const char* request) {
  return pelko::json::answer_keys(request, pelko::hud_placement::hud_screen_index_answer);
}

}
