#include "Dictation/SubtitleFramePlacement.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace SubtitleFramePlacement {

bool Display::operator==(const Display& other) const {
  return WorkingArea == other.WorkingArea &&
         (Scaling == other.Scaling || (std::isnan(Scaling) && std::isnan(other.Scaling)));
}

QString Display::ToString() const {
  return QStringLiteral("Display { WorkingArea = ") + WorkingArea.ToString() + QStringLiteral(", Scaling = ") +
         QString::number(Scaling, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" }");
}

namespace {

bool FitsInt32(double value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

double ClampedSize(double saved, double minimum, double available) {
  return std::clamp(saved, minimum, std::max(available, minimum));
}

double ClampedPosition(double value, std::int32_t start, std::int32_t length, double size) {
  return std::clamp(value, static_cast<double>(start), std::max<double>(start, static_cast<double>(start) + length - size));
}

}  // namespace

std::optional<Frame> Restore(const std::optional<Frame>& saved, const std::vector<Display>& displays,
                             const std::optional<Display>& fallback, double minimumWidth, double minimumHeight) {
  if (!saved) return std::nullopt;
  const Display* display = nullptr;
  if (FitsInt32(saved->X) && FitsInt32(saved->Y)) {
    const PixelPoint corner{static_cast<std::int32_t>(saved->X), static_cast<std::int32_t>(saved->Y)};
    const auto found = std::find_if(displays.begin(), displays.end(),
                                    [&](const Display& each) { return each.WorkingArea.Contains(corner); });
    if (found != displays.end()) display = &*found;
  }
  const bool onDisplay = display != nullptr;
  if (!onDisplay) {
    if (!fallback) return std::nullopt;
    display = &*fallback;
  }
  const PixelRect& area = display->WorkingArea;
  if (!(display->Scaling > 0) || area.Width <= 0 || area.Height <= 0) return std::nullopt;

  const double width = ClampedSize(saved->Width, minimumWidth, area.Width / display->Scaling);
  const double height = ClampedSize(saved->Height, minimumHeight, area.Height / display->Scaling);
  const double pixelWidth = std::ceil(width * display->Scaling);
  const double pixelHeight = std::ceil(height * display->Scaling);
  double x = saved->X;
  double y = saved->Y;
  if (!onDisplay) {
    x = area.X + (area.Width - pixelWidth) * 0.5;
    y = area.Y + (area.Height - pixelHeight) * 0.5;
  }
  return Frame{ClampedPosition(x, area.X, area.Width, pixelWidth), ClampedPosition(y, area.Y, area.Height, pixelHeight),
               width, height};
}

}  // namespace SubtitleFramePlacement
