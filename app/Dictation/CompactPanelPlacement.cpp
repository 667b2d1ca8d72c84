/*
 * Finds the panel's top-left corner by picking one area, taking the remembered point or centring
 * on the anchor, then clamping each axis to that area. The area is the remembered point's screen,
 * else the one under the anchor's centre, else the first listed, else the anchor itself.
 */
#include "Dictation/CompactPanelPlacement.h"

#include <algorithm>

namespace CompactPanelPlacement {

namespace {

const PixelRect* FirstContaining(const std::vector<PixelRect>& areas, PixelPoint point) {
  const auto found = std::find_if(areas.begin(), areas.end(), [&](const PixelRect& area) { return area.Contains(point); });
  return found == areas.end() ? nullptr : &*found;
}

// A panel larger than the area is pinned to its start, since `last` never drops below `start`.
// With start 0, length 1920 and size 400, a value of 1800 becomes 1520.
std::int32_t Clamped(std::int64_t value, std::int32_t start, std::int32_t length, std::int32_t size) {
  const std::int64_t last = std::max<std::int64_t>(start, static_cast<std::int64_t>(start) + length - size);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, start, last));
}

}  // namespace

PixelPoint Place(const std::optional<PixelPoint>& remembered, const PixelRect& anchor, const PixelSize& panel,
                 const std::vector<PixelRect>& workingAreas) {
  const PixelRect* rememberedArea = remembered ? FirstContaining(workingAreas, *remembered) : nullptr;
  if (rememberedArea != nullptr && rememberedArea->Width <= 0) rememberedArea = nullptr;
  const PixelPoint centre = anchor.Centre();
  PixelRect area = anchor;
  if (rememberedArea != nullptr) {
    area = *rememberedArea;
  } else if (const PixelRect* anchorArea = FirstContaining(workingAreas, centre)) {
    area = *anchorArea;
  } else if (!workingAreas.empty()) {
    area = workingAreas.front();
  }
  const PixelPoint position =
      rememberedArea != nullptr ? *remembered
                                : PixelPoint{centre.X - panel.Width / 2, centre.Y - panel.Height / 2};
  return {Clamped(position.X, area.X, area.Width, panel.Width), Clamped(position.Y, area.Y, area.Height, panel.Height)};
}

}  // namespace CompactPanelPlacement
