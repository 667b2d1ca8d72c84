/*
 * Sniffs, decodes, redraws and encodes an image, asking the core's check after each encoding
 * whether it may be attached. Prepare leads: a check on the raw bytes turns away what shrinking
 * cannot help, then comes a full-size encoding in the image's own type, then the JPEG ladder. The
 * result holds either a Screenshot or, through Refused, the core's refusal with its message.
 */
#include "Web/ScreenshotImage.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Web/BicubicScale.h"

namespace ScreenshotImage {

namespace {

using CoreBridge::Json;

const QString kPng = QStringLiteral("image/png");
const QString kJpeg = QStringLiteral("image/jpeg");
const QString kUnknownType = QStringLiteral("application/octet-stream");

// The JPEG ladder tried when the first encoding is still too large: (quality, longest side).
constexpr std::pair<int, int> kLadder[] = {{85, 2560}, {70, 2560}, {70, 1920}, {55, 1920}, {55, 1280}, {40, 1280}};

Json Check(qsizetype bytes, const QString& type, int attached) {
  return CoreBridge::BugReportScreenshotCheck(bytes, type, attached);
}

// Rounds to the nearest pixel but keeps at least 1, so a very thin image never gets a zero side: 3
// at scale 0.1 gives 0.3, rounds to 0 and becomes 1.
int Scaled(int side, double scale) { return std::max(1, static_cast<int>(std::nearbyint(side * scale))); }

}  // namespace

std::optional<QString> SniffType(const QByteArray& bytes) {
  if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return kPng;
  if (bytes.startsWith(QByteArray("\xff\xd8\xff", 3))) return kJpeg;
  return std::nullopt;
}

// A missing or non-boolean ok counts as not ok, so a malformed answer never lets an image through.
bool IsOk(const Json& check) {
  const auto ok = check.find("ok");
  return ok != check.end() && ok->is_boolean() && ok->get<bool>();
}

std::optional<QString> Refusal(const Json& check) {
  const auto refusal = check.find("refusal");
  if (refusal == check.end() || !refusal->is_string()) return std::nullopt;
  return QString::fromStdString(refusal->get<std::string>());
}

Prepared Refused(const Json& check) {
  Prepared refused;
  refused.Refusal = Refusal(check).value_or(QStringLiteral("unknown"));
  const auto key = check.find("messageKey");
  if (key != check.end() && key->is_string()) refused.MessageKey = QString::fromStdString(key->get<std::string>());
  const auto args = check.find("messageArgs");
  refused.MessageArgs = args != check.end() && args->is_object() ? *args : Json::object();
  return refused;
}

namespace {

// The image drawn anew at most `maxSide` pixels long, over white unless it stays PNG.
QImage Drawn(const QImage& image, const QString& type, std::optional<int> maxSide) {
  const double longest = std::max(image.width(), image.height());
  // Held at 1.0 so that nothing is enlarged. For 4000 by 3000 and a maxSide of 1920 the scale is
  // 0.48 and the result 1920 by 1440.
  const double scale = maxSide ? std::min(1.0, *maxSide / longest) : 1.0;
  const bool png = type == kPng;
  const QSize size(Scaled(image.width(), scale), Scaled(image.height(), scale));
  QImage drawn(size, png ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  drawn.fill(png ? Qt::transparent : Qt::white);
  {
    // The painter ends with this block, before the image is returned. Source mode copies a PNG's
    // alpha instead of blending it.
    QPainter painter(&drawn);
    if (png) painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), size == image.size() ? image : BicubicScale::Scaled(image, size));
  }
  return drawn;
}

QByteArray Encoded(const QImage& drawn, const QString& type, std::optional<int> quality) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // A quality turns even a PNG type into JPEG; without one, -1 asks Qt for its default quality.
  const bool asPng = type == kPng && !quality;
  if (!drawn.save(&buffer, asPng ? "PNG" : "JPEG", quality.value_or(-1))) {
    throw std::runtime_error("изображение не закодировалось");
  }
  return encoded;
}

}  // namespace

QByteArray Reencode(const QImage& image, const QString& type, std::optional<int> maxSide, std::optional<int> quality) {
  return Encoded(Drawn(image, type, maxSide), type, quality);
}

Prepared Prepare(const QByteArray& bytes, int attached) {
  const std::optional<QString> sniffed = SniffType(bytes);
  const QString type = sniffed.value_or(kUnknownType);
  const Json first = Check(bytes.size(), type, attached);
  // Too large is the one refusal that goes on, since redrawing may cure it. A failed check that
  // names no refusal stops here too.
  if (!IsOk(first) && Refusal(first) != QStringLiteral("screenshotTooLarge")) return Refused(first);
  try {
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) throw std::invalid_argument("изображение не прочиталось");
    // The new encoding may be larger or smaller than the given bytes, so its own size is checked.
    QByteArray encoded = Reencode(image, type, std::nullopt, std::nullopt);
    Json check = Check(encoded.size(), type, attached);
    if (IsOk(check)) return Prepared{Screenshot{encoded, type}, {}, {}, {}};
    // The rungs of one side share one drawing: shrinking is the costly part of a rung.
    std::optional<std::pair<int, QImage>> drawn;
    // The first rung that passes wins, so quality and size fall no further than needed. Six rungs
    // take at most three drawings: 2560, 1920 and 1280.
    for (const auto& [quality, side] : kLadder) {
      if (!drawn || drawn->first != side) drawn.emplace(side, Drawn(image, kJpeg, side));
      encoded = Encoded(drawn->second, kJpeg, quality);
      check = Check(encoded.size(), kJpeg, attached);
      if (IsOk(check)) return Prepared{Screenshot{encoded, kJpeg}, {}, {}, {}};
    }
    return Refused(check);
  } catch (const std::invalid_argument&) {
  } catch (const std::runtime_error&) {
  } catch (const std::bad_alloc&) {
  }
  // An image that cannot be read or drawn counts as one of an unknown type.
  return Refused(Check(bytes.size(), kUnknownType, attached));
}

}  // namespace ScreenshotImage
