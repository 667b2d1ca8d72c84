#pragma once

#include <optional>
#include <vector>

#include "Dictation/PixelRect.h"

namespace CompactPanelPlacement {

// Where the compact transcript panel goes: where the user left it when that place is still on a
// screen, else centred on the anchor (the subtitles window); always kept inside the chosen screen's
// working area, or inside the anchor when there are no screens.
PixelPoint Place(const std::optional<PixelPoint>& remembered, const PixelRect& anchor, const PixelSize& panel,
                 const std::vector<PixelRect>& workingAreas);

}  // namespace CompactPanelPlacement
