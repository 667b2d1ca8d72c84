#include "Web/BicubicScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BicubicScale {

namespace {

double CubicWeight(double x) {
  constexpr double a = -0.5;
  x = std::abs(x);
  if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

struct ResampleTap {
  int index;
  double weight;
};

// For each output position along one axis: the source pixels it reads and their weights, summing to 1.
std::vector<std::vector<ResampleTap>> ResampleTaps(int from, int to) {
  const double scale = static_cast<double>(to) / from;
  const double widen = std::max(1.0, 1.0 / scale);
  const double support = 2 * widen;
  std::vector<std::vector<ResampleTap>> taps(to);
  for (int out = 0; out < to; ++out) {
    const double centre = (out + 0.5) / scale - 0.5;
    double total = 0;
    const int last = static_cast<int>(std::floor(centre + support));
    for (int i = static_cast<int>(std::floor(centre - support)) + 1; i <= last; ++i) {
      const double weight = CubicWeight((i - centre) / widen);
      if (weight == 0) continue;
      taps[out].push_back({std::clamp(i, 0, from - 1), weight});
      total += weight;
    }
    for (ResampleTap& tap : taps[out]) tap.weight /= total;
  }
  return taps;
}

int RoundedChannel(double value, int ceiling) {
  return std::clamp(static_cast<int>(std::lround(value)), 0, ceiling);
}

}  // namespace

QImage Scaled(const QImage& image, QSize size) {
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int inWidth = source.width();
  const int inHeight = source.height();
  const int outWidth = size.width();
  const int outHeight = size.height();

  // First pass: rows to the new width, kept unrounded so that only the second pass rounds.
  const auto across = ResampleTaps(inWidth, outWidth);
  std::vector<float> rows(static_cast<size_t>(inHeight) * outWidth * 4);
  for (int y = 0; y < inHeight; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < outWidth; ++x) {
      float* pixel = &rows[(static_cast<size_t>(y) * outWidth + x) * 4];
      for (const ResampleTap& tap : across[x]) {
        const QRgb rgb = line[tap.index];
        pixel[0] += tap.weight * qAlpha(rgb);
        pixel[1] += tap.weight * qRed(rgb);
        pixel[2] += tap.weight * qGreen(rgb);
        pixel[3] += tap.weight * qBlue(rgb);
      }
    }
  }

  // Second pass: columns to the new height. The cubic's negative lobes may overshoot, so each
  // colour is held to its alpha to stay a valid premultiplied pixel.
  const auto down = ResampleTaps(inHeight, outHeight);
  QImage scaled(outWidth, outHeight, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < outHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
    for (int x = 0; x < outWidth; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (const ResampleTap& tap : down[y]) {
        const float* pixel = &rows[(static_cast<size_t>(tap.index) * outWidth + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weight * pixel[c];
      }
      const int alpha = RoundedChannel(sum[0], 255);
      line[x] = qRgba(RoundedChannel(sum[1], alpha), RoundedChannel(sum[2], alpha),
                      RoundedChannel(sum[3], alpha), alpha);
    }
  }
  return scaled;
}

}  // namespace BicubicScale
