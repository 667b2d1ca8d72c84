#include "Onboarding/LogoGeometry.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace {

constexpr QPointF kStemStart(29, 45);
constexpr QPointF kStemControl(31.9, 61.9);
constexpr QPointF kStemEnd(41.3, 76.2);

double ClampedGrowth(double growth) { return std::clamp(growth, 0.05, 1.0); }

// At most three decimals, no trailing zeros, a point as separator.
QString StemNumber(double value) {
  QString text = QLocale::c().toString(value, 'f', 3);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

}  // namespace

QPointF LogoGeometry::StemEnd(double t) {
  const double u = 1 - t;
  return u * u * kStemStart + 2 * u * t * kStemControl + t * t * kStemEnd;
}

QString LogoGeometry::Stem(double growth) {
  const double g = ClampedGrowth(growth);
  const QPointF control = kStemStart + g * (kStemControl - kStemStart);
  const QPointF end = StemEnd(g);
  return QStringLiteral("M %1,%2 Q %3,%4 %5,%6")
      .arg(static_cast<int>(kStemStart.x()))
      .arg(static_cast<int>(kStemStart.y()))
      .arg(StemNumber(control.x()), StemNumber(control.y()), StemNumber(end.x()), StemNumber(end.y()));
}

double LogoGeometry::Bottom(double growth) { return std::max(64.0, StemEnd(ClampedGrowth(growth)).y() + 2.1); }

QString LogoGeometry::Leaves() {
  return QStringLiteral(
      "M 11.77,24.96 C 22.16,26.82 27.94,35.76 29.00,45.00 C 19.86,42.14 12.27,34.63 11.77,24.96 Z "
      "M 55.44,3.78 C 54.12,20.66 42.12,36.20 29.00,45.00 C 31.86,29.23 41.64,12.17 55.44,3.78 Z");
}
