#pragma once

#include <QtCore/QString>

#include <optional>
#include <vector>

#include "Dictation/PixelRect.h"
#include "Foundation/Frame.h"

namespace SubtitleFramePlacement {

// One screen as the subtitles window is placed on it.
struct Display {
  PixelRect WorkingArea;
  double Scaling = 1;

  // Two unknown (NaN) scalings count as equal.
  bool operator==(const Display& other) const;
  QString ToString() const;
};

// The stored frame fitted to a present display: its size clamped to the display (never below the
// minimum), its top-left corner kept when it lies on a display, else the frame centred on the
// fallback; always kept inside the display's working area. None without a frame or a usable display.
std::optional<Frame> Restore(const std::optional<Frame>& saved, const std::vector<Display>& displays,
                             const std::optional<Display>& fallback, double minimumWidth, double minimumHeight);

}  // namespace SubtitleFramePlacement
