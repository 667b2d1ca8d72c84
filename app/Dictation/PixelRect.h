#pragma once

#include <QtCore/QString>

#include <cstdint>

struct PixelPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool operator==(const PixelSize&) const = default;
};

// A rectangle of physical screen pixels. Unlike QRect, its right and bottom edges belong to it: a
// point on the edge of a screen's working area is on that screen.
struct PixelRect {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  bool operator==(const PixelRect&) const = default;
  bool Contains(PixelPoint point) const {
    return X <= point.X && point.X <= static_cast<std::int64_t>(X) + Width && Y <= point.Y &&
           point.Y <= static_cast<std::int64_t>(Y) + Height;
  }
  PixelPoint Centre() const {
    return {static_cast<std::int32_t>(X + Width / 2), static_cast<std::int32_t>(Y + Height / 2)};
  }
  QString ToString() const { return QStringLiteral("%1, %2, %3, %4").arg(X).arg(Y).arg(Width).arg(Height); }
};
