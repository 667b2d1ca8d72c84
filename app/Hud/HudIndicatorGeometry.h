#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstdint>
#include <vector>

// The arithmetic of the HUD's level indicator: sizes per style, the level's clamp and easing, the
// shapes drawn for a level and the colour helpers. Styles: "bar", "bars", "dots", "ribbon", "wave".
// Colours are packed red + 256 × green + 65536 × blue.
namespace HudIndicatorGeometry {

struct Point {
  double X = 0;
  double Y = 0;
  bool operator==(const Point&) const = default;
};
struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  bool operator==(const Rect&) const = default;
};
struct Curve {
  Point Control1;
  Point Control2;
  Point End;
  bool operator==(const Curve&) const = default;
};
struct Dot {
  double Diameter = 0;
  double X = 0;
  double Y = 0;
  bool operator==(const Dot&) const = default;
};
struct RibbonSizes {
  double OuterWidth = 0;
  double OuterHeight = 0;
  double CoreWidth = 0;
  double CoreHeight = 0;
  bool operator==(const RibbonSizes&) const = default;
};
struct Extent {
  double Width = 0;
  double Height = 0;
  bool operator==(const Extent&) const = default;
};

Extent BaseSize(const QString& style);
// Only the "bar" widens by extraWidth.
Extent Size(const QString& style, double scale, double extraWidth);
// Into [0, 1]; NaN and infinities give 0.
double ClampLevel(double level);
bool Animates(const QString& style, double previousTarget, double newTarget, bool reducesMotion, bool styleChanged);
double EaseOut(double t);
std::vector<Point> WavePoints(double level);
// Catmull-Rom segments through the points.
std::vector<Curve> Smooth(const std::vector<Point>& points);
std::vector<Rect> Bars(double level);
std::vector<Dot> Dots(double level);
RibbonSizes Ribbon(double level);
double GlowRadius(double glow);
double GlowOpacity(const QString& style, double glow);
// "#RRGGBB" in either case; anything else is white.
std::uint32_t ColorFromHex(const QString& text);
std::uint32_t BlendWithWhite(std::uint32_t colour, double amount);
// An opacity held to [0, 1] as an alpha byte, halves to even; not a number is transparent.
int WithAlpha(double opacity);
// Between the packing and the toolkit's colour.
QColor ToColor(std::uint32_t packed, int alpha = 255);
std::uint32_t Packed(const QColor& colour);

}  // namespace HudIndicatorGeometry
