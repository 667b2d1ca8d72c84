#pragma once

#include <QtCore/QPointF>
#include <QtCore/QString>

// The stem of the brand's sprout: a quadratic curve that grows with a value between 0.05 and 1, so
// one drawing can show how far the user has come. Units of a drawing 64 wide, y downwards.
class LogoGeometry {
 public:
  LogoGeometry() = delete;

  // The point of the whole stem curve at t.
  static QPointF StemEnd(double t);
  // The path text of the stem from its start to the growth.
  static QString Stem(double growth);
  // The height the drawing needs for the growth: at least 64.
  static double Bottom(double growth);
  // The two leaves, which meet at the stem's start.
  static QString Leaves();
};
