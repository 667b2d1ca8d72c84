/*
 * Checks how a screenshot is prepared for sending: its type is sniffed, it is decoded, drawn anew
 * and, when too large, re-encoded as JPEG under a size limit. Inputs are generated images or short
 * byte strings, and results are decoded again so that size and colour are judged on what would be
 * sent. The last test looks at the bicubic scaler directly, through pixel values that a simpler
 * filter would not produce.
 */
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>

#include "Web/BicubicScale.h"
#include "Web/ScreenshotImage.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Noise does not compress: a PNG of it is far above the size limit.
QImage Noise(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  // A fixed seed gives the same picture, and so the same encoded size, on each run.
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    // Alpha is forced to 255, so transparency appears just where a test puts it.
    for (int x = 0; x < width; ++x) line[x] = random.generate() | 0xff000000u;
  }
  return image;
}

TEST(ScreenshotImageTest, ALargePngGoesDownTheLadderAndLosesItsTransparencyToWhite) {
  QImage image = Noise(2000, 1500);
  for (int y = 0; y < 32; ++y) {
    // These pixels are black with zero alpha: dropping the alpha without painting white beneath
    // would leave the corner black.
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, 0x00000000u);
  }
  const QByteArray png = Encoded(image, "PNG");
  // Guards the premise: at 3 MiB (3 * 1024 * 1024) or less the picture would not have to shrink
  // and the test would prove nothing.
  ASSERT_GT(png.size(), 3'145'728);
  const ScreenshotImage::Prepared prepared = ScreenshotImage::Prepare(png, 0);
  ASSERT_TRUE(prepared.Ok());
  EXPECT_EQ(prepared.Shot->MimeType, QStringLiteral("image/jpeg"));
  EXPECT_LE(prepared.Shot->Data.size(), 3'145'728);
  const QImage back = QImage::fromData(prepared.Shot->Data);
  EXPECT_EQ(back.size(), QSize(2000, 1500)) << "the first rung keeps images up to 2560 pixels";
  // Sampled well inside the 32-pixel corner and with some slack, since JPEG blurs edges and does
  // not keep exact values.
  EXPECT_GT(qGray(back.pixel(8, 8)), 240) << "the transparent corner turned white";
}

TEST(ScreenshotImageTest, ASmallImageIsDrawnAnewInItsOwnType) {
  const QImage small = Noise(40, 30);
  for (const char* format : {"PNG", "JPEG"}) {
    const QByteArray bytes = Encoded(small, format);
    // Two screenshots are already attached, and a third is still accepted; the refusal test below
    // starts at three.
    const ScreenshotImage::Prepared prepared = ScreenshotImage::Prepare(bytes, 2);
    ASSERT_TRUE(prepared.Ok()) << format;
    EXPECT_EQ(prepared.Shot->MimeType, *ScreenshotImage::SniffType(bytes)) << format;
    EXPECT_EQ(QImage::fromData(prepared.Shot->Data).size(), QSize(40, 30)) << format;
  }
}

TEST(ScreenshotImageTest, WhatIsNoScreenshotIsRefusedWithTheCoresReason) {
  struct Case {
    QByteArray bytes;
    int attached;
    const char* refusal;
    CoreBridge::Json args;
  };
  // Lengths are given where the bytes contain zeros or are counted exactly. The third row has a
  // valid PNG signature but no readable image, so sniffing the type is not enough; the last is a
  // good PNG refused for the count alone.
  const Case cases[] = {
      {QByteArray("GIF89a\x01\x00\x01\x00", 10), 0, "badScreenshotType", CoreBridge::Json::object()},
      {QByteArray("just some text"), 0, "badScreenshotType", CoreBridge::Json::object()},
      {QByteArray("\x89PNG\r\n\x1a\nbroken", 14), 0, "badScreenshotType", CoreBridge::Json::object()},
      {Encoded(Noise(8, 8), "PNG"), 3, "tooManyScreenshots", {{"limit", 3}}},
  };
  for (const Case& c : cases) {
    const ScreenshotImage::Prepared prepared = ScreenshotImage::Prepare(c.bytes, c.attached);
    EXPECT_FALSE(prepared.Ok()) << c.refusal;
    EXPECT_EQ(prepared.Refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(prepared.MessageKey, QStringLiteral("bugReport.error.") + QString::fromUtf8(c.refusal));
    EXPECT_EQ(prepared.MessageArgs, c.args) << c.refusal;
  }
}

TEST(ScreenshotImageTest, ReencodingShrinksTheLongerSideAndNeverEnlarges) {
  const auto size = [](int width, int height, std::optional<int> side) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::gray);
    return QImage::fromData(ScreenshotImage::Reencode(image, QStringLiteral("image/jpeg"), side, 55)).size();
  };
  EXPECT_EQ(size(2000, 1000, 1280), QSize(1280, 640));
  // The width would come to 1 * 1280 / 5000, about 0.26, and is held at one pixel, since an image
  // cannot have a zero side.
  EXPECT_EQ(size(1, 5000, 1280), QSize(1, 1280));
  EXPECT_EQ(size(300, 200, 1280), QSize(300, 200));
}

// A cubic kernel, unlike a bilinear or box filter, dips below the darker side of an edge and
// rises above the lighter one; when shrinking it still averages fine detail away.
TEST(ScreenshotImageTest, ShrinkingIsBicubicAndAveragesFineDetail) {
  QImage edge(16, 4, QImage::Format_ARGB32);
  edge.fill(qRgb(64, 64, 64));
  for (int y = 0; y < 4; ++y) {
    for (int x = 8; x < 16; ++x) edge.setPixel(x, y, qRgb(192, 192, 192));
  }
  const QImage halved = BicubicScale::Scaled(edge, QSize(8, 2));
  // The step lies between target columns 3 and 4. Column 2 is centred on source position 5, and a
  // kernel widened for halving reaches up to position 9, so its negative weights fall on the light
  // side and pull the result below 64.
  EXPECT_LT(qGray(halved.pixel(2, 0)), 64) << "undershoot before the edge";
  EXPECT_GT(qGray(halved.pixel(5, 0)), 192) << "overshoot after the edge";
  EXPECT_EQ(qGray(halved.pixel(0, 0)), 64);
  EXPECT_EQ(qGray(halved.pixel(7, 1)), 192);

  QImage stripes(64, 8, QImage::Format_ARGB32);
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 8; ++y) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
  const QImage shrunk = BicubicScale::Scaled(stripes, QSize(16, 2));
  // One-pixel stripes average to 127.5. The two outermost columns on each side are left out,
  // because there the kernel hangs over the border.
  for (int x = 2; x < 14; ++x) EXPECT_NEAR(qGray(shrunk.pixel(x, 1)), 128, 3) << x;

  QImage clear(10, 10, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixel(5, 5, qRgba(255, 0, 0, 255));
  const QImage small = BicubicScale::Scaled(clear, QSize(5, 5));
  EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0) << "transparency survives";
  // Source pixel (5, 5) lands in target (2, 2), so some of its opacity must arrive there.
  EXPECT_GT(qAlpha(small.pixel(2, 2)), 0);
}

}  // namespace
