#pragma once

#include <QtCore/QSize>
#include <QtGui/QImage>

namespace BicubicScale {

// Resamples the image to the given size with a separable cubic convolution (a = -0.5). When
// shrinking, the kernel is widened by the shrink factor so that every source pixel contributes
// and fine detail averages out instead of aliasing. Answers premultiplied ARGB32.
QImage Scaled(const QImage& image, QSize size);

}  // namespace BicubicScale
