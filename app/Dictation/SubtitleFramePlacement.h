#pragma once

#include <QtCore/QString>

#include "Dictation/PixelRect.h"

namespace SubtitleFramePlacement {

// One screen as the subtitles window is placed on it.
struct Display {
  PixelRect WorkingArea;
  double Scaling = 1;

  // Two unknown (NaN) scalings count as equal.
  bool operator==(const Display& other) const;
  QString ToString() const;
};

}  // namespace SubtitleFramePlacement
