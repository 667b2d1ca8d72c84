/*
 * Computes the level indicator's sizes, shapes and colours as pure functions of style, level and
 * glow. The shape functions pass the level through ClampLevel first, so any input gives finite
 * shapes. Their coordinates belong to the unscaled BaseSize, with 12 as the middle of its height
 * of 24; Size applies the scale separately.
 */
#include "Hud/HudIndicatorGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Hud/HudAppearance.h"

namespace HudIndicatorGeometry {

namespace {

constexpr double kPi = std::numbers::pi;

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

Extent BaseSize(const QString& style) {
  if (style == QLatin1String("wave") || style == QLatin1String("ribbon")) return {84, 24};
  if (style == QLatin1String("bars")) return {64, 24};
  if (style == QLatin1String("dots")) return {72, 24};
  // Any other style, "bar" included, gets the bar's size.
  return {44, 6};
}

Extent Size(const QString& style, double scale, double extraWidth) {
  const Extent base = BaseSize(style);
  // The extra width is added after scaling: a bar at scale 1.5 with 10 extra is 44 * 1.5 + 10 = 76
  // wide and 9 high.
  const double extra = style == QLatin1String("bar") && std::isfinite(extraWidth) ? std::max(0.0, extraWidth) : 0;
  return {base.Width * scale + extra, base.Height * scale};
}

double ClampLevel(double level) {
  // Tested first because std::clamp would let NaN through.
  if (!std::isfinite(level)) return 0;
  return Clamp01(level) + 0.0;  // + 0.0 turns a negative zero into 0
}

bool Animates(const QString& style, double previousTarget, double newTarget, bool reducesMotion, bool styleChanged) {
  // A fall to 0 is not animated, nor is a change of style.
  return style != QLatin1String("bar") && newTarget != previousTarget && newTarget > 0 && !reducesMotion && !styleChanged;
}

double EaseOut(double t) {
  const double clamped = Clamp01(t);
  // Fast at first, then slowing: 0.5 gives 0.75.
  return 1 - (1 - clamped) * (1 - clamped);
}

std::vector<Point> WavePoints(double level) {
  const double a = ClampLevel(level);
  std::vector<Point> points;
  points.reserve(49);
  for (int i = 0; i <= 48; ++i) {
    const double t = i / 48.0;
    // The envelope brings both ends to the middle line, whatever the level. Its sine is not
    // negative for t from 0 to 1, as the fractional power requires.
    const double envelope = std::pow(std::sin(kPi * t), 1.2);
    const double wave = 0.73 * std::sin(6 * kPi * t) + 0.27 * std::sin(3 * kPi * t);
    points.push_back({6 + 72 * t, 12 + wave * envelope * a * 6.8});
  }
  return points;
}

// Gives one curve fewer than there are points. Each curve starts where the one before ended, so
// the drawing must begin at points[0], which is not in the result.
std::vector<Curve> Smooth(const std::vector<Point>& points) {
  std::vector<Curve> curves;
  const std::size_t n = points.size();
  if (n < 2) return curves;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The first and last segments lack an outer neighbour and use their own end point instead.
    const Point& p0 = points[i == 0 ? 0 : i - 1];
    const Point& p1 = points[i];
    const Point& p2 = points[i + 1];
    const Point& p3 = points[std::min(i + 2, n - 1)];
    curves.push_back({{p1.X + (p2.X - p0.X) / 6, p1.Y + (p2.Y - p0.Y) / 6},
                      {p2.X - (p3.X - p1.X) / 6, p2.Y - (p3.Y - p1.Y) / 6},
                      p2});
  }
  return curves;
}

std::vector<Rect> Bars(double level) {
  const double a = ClampLevel(level);
  std::vector<Rect> bars;
  for (int i = 0; i <= 10; ++i) {
    const double share = (0.5 * std::sin(1.8 * i) + 0.5) * 0.5 + 0.5;
    // The sine arches the row, tallest in the middle, and share varies each bar between half and
    // full. The 2.5 added keeps the bars visible at level 0, as squares of that side.
    const double h = std::sin((i + 1) * kPi / 12) * a * 13 * share + 2.5;
    bars.push_back({4.5 * i + 8 - 1.25, 12 - h / 2, 2.5, h});
  }
  return bars;
}

std::vector<Dot> Dots(double level) {
  const double a = ClampLevel(level);
  std::vector<Dot> dots;
  for (int i = 0; i <= 4; ++i) {
    // The middle dot grows most, from 4 to 8.4 at full level, and the outer ones to about 5.2.
    dots.push_back({(0.45 * std::cos(1.1 * (i - 2)) + 0.55) * a * 4.4 + 4, 12.0 + 12 * i, 12});
  }
  return dots;
}

RibbonSizes Ribbon(double level) {
  const double a = ClampLevel(level);
  // Level 0 gives an outer 68 by 4 and level 1 gives 72 by 13, with the core at 55 % of the outer
  // height.
  const double outerHeight = 4 + 9 * a;
  return {68 + 4 * a, outerHeight, 23 + 8 * a, 0.55 * outerHeight};
}

double GlowRadius(double glow) { return 1 + 3 * Clamp01(glow); }

double GlowOpacity(const QString& style, double glow) {
  return Clamp01(glow) * (style == QLatin1String("ribbon") ? 0.9 : 0.8);
}

std::uint32_t ColorFromHex(const QString& text) {
  if (!HudAppearanceEdit::IsColor(text)) return 0xFFFFFF;
  const std::uint32_t rgb = text.mid(1).toUInt(nullptr, 16);
  // Swaps red and blue, since the text has red first and the packing has it in the lowest byte:
  // "#123456" becomes 0x563412.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::uint32_t BlendWithWhite(std::uint32_t colour, double amount) {
  std::uint32_t blended = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = (colour >> shift) & 0xFF;
    // Moves each channel towards 255 by the amount: 100 at 0.5 gives 177.5, rounded to 178. The
    // clamp keeps a channel from spilling into the next one.
    const double value = std::clamp(std::nearbyint((255 - c) * amount + c), 0.0, 255.0);
    blended |= static_cast<std::uint32_t>(value) << shift;
  }
  return blended;
}

int WithAlpha(double opacity) {
  // Converting NaN to an int is undefined, and the clamp would not remove it.
  if (std::isnan(opacity)) return 0;
  return static_cast<int>(std::nearbyint(Clamp01(opacity) * 255));
}

QColor ToColor(std::uint32_t packed, int alpha) { return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, alpha); }

// The alpha is dropped, so going through Packed and back through ToColor gives an opaque colour
// unless the alpha is passed again.
std::uint32_t Packed(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

}  // namespace HudIndicatorGeometry
