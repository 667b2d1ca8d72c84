/*
 * Paints a level in one of five styles and eases the drawn level towards the latest target.
 * SetLevel records the target and starts the timer; each Tick recomputes the drawn level from
 * elapsed time and requests a repaint, until StopMotion snaps it to the target. Changes of style
 * or scale also end the easing and resize the item. Painting works in unscaled units: the bar is
 * drawn directly, while the other styles go through an image layer whose top and bottom are faded.
 */
#include "Hud/HudLevelIndicator.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Hud/HudIndicatorGeometry.h"
#include "Hud/HudLevelAccessible.h"

namespace Geometry = HudIndicatorGeometry;

namespace {

// A double, so that dividing whole milliseconds by it keeps the fraction: 16 ms gives a progress
// of 0.2.
constexpr double kTransitionMilliseconds = 80;

// The steady clock never runs backwards, so changing the system time cannot disturb an easing.
std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QPen RoundPen(const QColor& colour, double width) {
  QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  pen.setMiterLimit(10);
  return pen;
}

// An ellipse centred in the ribbon's box, fading from the colour at its centre to nothing.
void RadialBlot(QPainter& painter, const QColor& colour, double w, double h) {
  if (w <= 0 || h <= 0) return;
  const QRectF box(42 - w / 2, 12 - h / 2, w, h);
  QRadialGradient gradient(0.5, 0.5, 0.5);
  // Object mode reads the gradient's coordinates as fractions of the drawn shape's box, which
  // stretches the circle of radius 0.5 into an ellipse that fits it.
  gradient.setCoordinateMode(QGradient::ObjectMode);
  QColor inner = colour;
  QColor middle = colour;
  middle.setAlpha(static_cast<int>(std::nearbyint(colour.alpha() * 0.8)));
  QColor outer = colour;
  // Only the alpha drops to 0; the colour stays, so the edge fades without shifting in hue.
  outer.setAlpha(0);
  gradient.setColorAt(0, inner);
  gradient.setColorAt(0.35, middle);
  gradient.setColorAt(1, outer);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(box);
}

}  // namespace

HudLevelIndicator::HudLevelIndicator(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  timer_.setInterval(16);
  connect(&timer_, &QTimer::timeout, this, &HudLevelIndicator::Tick);
  UpdateSize();
  // Kept by Qt's accessibility cache and let go with the item.
  QAccessible::registerAccessibleInterface(new HudLevelAccessible(this));
}

void HudLevelIndicator::SetLevelStyle(const QString& style) {
  if (style == style_) return;
  style_ = style;
  // Stays set until the next SetLevel, which then goes ahead even if the level is unchanged.
  styleChanged_ = true;
  StopMotion();
  UpdateSize();
}

void HudLevelIndicator::SetScale(double scale) {
  // The finite test is needed because NaN would pass the comparison with 0.
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  if (scale == scale_) return;
  scale_ = scale;
  StopMotion();
  UpdateSize();
}

void HudLevelIndicator::SetGlow(double glow) {
  glow = std::isfinite(glow) ? std::clamp(glow, 0.0, 1.0) : 0;
  if (glow == glow_) return;
  glow_ = glow;
  update();
}

void HudLevelIndicator::SetExtraWidth(double extraWidth) {
  extraWidth = std::isfinite(extraWidth) && extraWidth > 0 ? extraWidth : 0;
  if (extraWidth == extraWidth_) return;
  extraWidth_ = extraWidth;
  UpdateSize();
}

void HudLevelIndicator::SetLevel(double level) {
  const double next = Geometry::ClampLevel(level);
  if (next == target_ && !styleChanged_) return;
  // Needs the old target and the style flag, so it must run before both are overwritten. An
  // invisible item never eases.
  const bool animate = isVisible() && Geometry::Animates(style_, target_, next, ReducesMotion, styleChanged_);
  styleChanged_ = false;
  target_ = next;
  Q_EMIT TargetChanged();
  if (!animate) {
    StopMotion();
    return;
  }
  // Easing starts from what is drawn now, not from the old target, so a new level arriving halfway
  // through causes no jump.
  start_ = shown_;
  startTime_ = NowMilliseconds();
  timer_.start();
}

// Ends any easing at its target, so the drawn level is never left partway once the timer is off.
void HudLevelIndicator::StopMotion() {
  timer_.stop();
  shown_ = target_;
  update();
}

void HudLevelIndicator::Tick() {
  const double progress = (NowMilliseconds() - startTime_) / kTransitionMilliseconds;
  if (progress >= 1) {
    StopMotion();
    return;
  }
  // Computed from the start value and the elapsed time rather than added up per tick, so late or
  // lost ticks do not change the path.
  shown_ = start_ + Geometry::EaseOut(progress) * (target_ - start_);
  update();
}

void HudLevelIndicator::UpdateSize() {
  const Geometry::Extent size = Geometry::Size(style_, scale_, extraWidth_);
  setImplicitSize(size.Width, size.Height);
  update();
}

void HudLevelIndicator::itemChange(ItemChange change, const ItemChangeData& value) {
  // Once hidden or taken out of its window, the item has no frames to show, so the timer is
  // stopped and the level jumps to its target.
  if ((change == ItemVisibleHasChanged && !value.boolValue) || (change == ItemSceneChange && value.window == nullptr)) {
    StopMotion();
  }
  QQuickPaintedItem::itemChange(change, value);
}

void HudLevelIndicator::paint(QPainter* painter) {
  if (width() <= 0 || height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  // From here on drawing is in unscaled units, hence the division of the item's size: at scale 2 a
  // width of 100 becomes 50.
  painter->scale(scale_, scale_);
  const double width = this->width() / scale_;
  const double height = this->height() / scale_;
  if (style_ == QLatin1String("bar")) {
    PaintBar(*painter, width, height);
    return;
  }
  // The shape is drawn into a layer of the base box, whose top and bottom edges then fade out.
  const Geometry::Extent base = Geometry::BaseSize(style_);
  // Gives the layer one pixel per device pixel. With a device ratio of 1.5 and a scale of 2 the
  // ratio is 3, so a side of 10 units gets 30 pixels and stays sharp.
  const qreal ratio = painter->device()->devicePixelRatioF() * scale_;
  QImage layer(QSize(std::ceil(base.Width * ratio), std::ceil(base.Height * ratio)), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  QPainter layerPainter(&layer);
  layerPainter.setRenderHint(QPainter::Antialiasing);
  PaintShape(layerPainter);
  QLinearGradient mask(QPointF(0, 0), QPointF(0, base.Height));
  mask.setColorAt(0, QColor(255, 255, 255, 0));
  mask.setColorAt(0.17, QColor(255, 255, 255, 255));
  mask.setColorAt(0.83, QColor(255, 255, 255, 255));
  mask.setColorAt(1, QColor(255, 255, 255, 0));
  // DestinationIn multiplies what is already drawn by the mask's alpha. It needs a separate layer,
  // since on the item's own painter it would also fade whatever was painted there before.
  layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  layerPainter.fillRect(QRectF(0, 0, base.Width, base.Height), mask);
  layerPainter.end();
  painter->drawImage(QPointF((width - base.Width) / 2, (height - base.Height) / 2), layer);
}

void HudLevelIndicator::PaintBar(QPainter& painter, double width, double height) const {
  const QRectF track(0, (height - 6) / 2, width, 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 0x40));
  painter.drawRoundedRect(track, 3, 3);
  // A level of 0.25 on a track 80 wide fills 20. At 0 nothing is drawn over the track.
  const double fill = Geometry::ClampLevel(shown_) * width;
  if (fill <= 0) return;
  painter.setBrush(QColor(255, 255, 255));
  painter.drawRoundedRect(QRectF(track.x(), track.y(), fill, 6), 3, 3);
}

void HudLevelIndicator::PaintShape(QPainter& painter) const {
  QPainterPath shape;
  // The thickness the glow starts from: 0 for filled shapes, the line's own width for the wave.
  double baseWidth = 0;
  if (style_ == QLatin1String("wave")) {
    const std::vector<Geometry::Point> points = Geometry::WavePoints(shown_);
    shape.moveTo(points.front().X, points.front().Y);
    for (const Geometry::Curve& c : Geometry::Smooth(points)) {
      shape.cubicTo(c.Control1.X, c.Control1.Y, c.Control2.X, c.Control2.Y, c.End.X, c.End.Y);
    }
    baseWidth = 1.35;
  } else if (style_ == QLatin1String("bars")) {
    for (const Geometry::Rect& bar : Geometry::Bars(shown_)) shape.addRoundedRect(bar.X, bar.Y, bar.Width, bar.Height, 1.25, 1.25);
  } else if (style_ == QLatin1String("dots")) {
    for (const Geometry::Dot& dot : Geometry::Dots(shown_)) {
      shape.addEllipse(QRectF(dot.X - dot.Diameter / 2, dot.Y - dot.Diameter / 2, dot.Diameter, dot.Diameter));
    }
  } else if (style_ == QLatin1String("ribbon")) {
    PaintRibbon(painter);
    return;
  } else {
    return;
  }
  // Winding fill keeps overlapping bars or dots solid, where the default odd-even rule would leave
  // holes.
  shape.setFillRule(Qt::WindingFill);
  PaintGlow(painter, shape, baseWidth);
  if (style_ == QLatin1String("wave")) {
    painter.strokePath(shape, RoundPen(IndicatorColor, 1.35));
  } else {
    painter.fillPath(shape, IndicatorColor);
  }
}

// Eight widening strokes that together reach half the glow's opacity.
void HudLevelIndicator::PaintGlow(QPainter& painter, const QPainterPath& shape, double baseWidth) const {
  const double opacity = Geometry::GlowOpacity(style_, glow_);
  if (opacity <= 0) return;
  const double radius = Geometry::GlowRadius(glow_);
  QColor colour = IndicatorColor;
  // Solves 1 - (1 - a)^8 = opacity / 2 for the alpha of one stroke. For an opacity of 0.5, a is
  // about 0.035, and eight layers build up to 0.25.
  colour.setAlphaF(1 - std::pow(1 - opacity / 2, 1.0 / 8));
  // The widest stroke adds 2 * radius, which is one radius on each side. Fewer strokes reach the
  // outer parts, so the glow thins outwards.
  for (int n = 8; n >= 1; --n) painter.strokePath(shape, RoundPen(colour, baseWidth + n * radius / 4));
}

void HudLevelIndicator::PaintRibbon(QPainter& painter) const {
  const Geometry::RibbonSizes sizes = Geometry::Ribbon(shown_);
  const double opacity = Geometry::GlowOpacity(style_, glow_);
  // The halo goes first so that the ribbon and its lighter core lie on top of it.
  if (opacity > 0) {
    QColor halo = IndicatorColor;
    halo.setAlpha(Geometry::WithAlpha(opacity * 0.5));
    const double grow = 2 * Geometry::GlowRadius(glow_);
    RadialBlot(painter, halo, sizes.OuterWidth + grow, sizes.OuterHeight + grow);
  }
  RadialBlot(painter, IndicatorColor, sizes.OuterWidth, sizes.OuterHeight);
  const QColor core = Geometry::ToColor(Geometry::BlendWithWhite(Geometry::Packed(IndicatorColor), 0.3));
  RadialBlot(painter, core, sizes.CoreWidth, sizes.CoreHeight);
}
