#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

#include "Foundation/CoreBridge.h"
#include "Web/ScreenshotParts.h"

// Turns whatever image the user gave into a screenshot to attach: recognised as PNG or JPEG by its
// first bytes, always decoded and drawn anew (so nothing but pixels leaves the machine), and
// shrunk step by step until the core's size limit is met. A bad image never throws: it is refused.
namespace ScreenshotImage {

struct Prepared {
  std::optional<Screenshot> Shot;
  std::optional<QString> Refusal;
  std::optional<QString> MessageKey;
  std::optional<CoreBridge::Json> MessageArgs;
  bool Ok() const { return Shot.has_value(); }
};

// "image/png", "image/jpeg" or none.
std::optional<QString> SniffType(const QByteArray& bytes);
// `attached`: the screenshots the same report or reply already has.
Prepared Prepare(const QByteArray& bytes, int attached);

bool IsOk(const CoreBridge::Json& check);
std::optional<QString> Refusal(const CoreBridge::Json& check);
Prepared Refused(const CoreBridge::Json& check);
// The image drawn into a new bitmap of at most `maxSide` pixels on its longer side (never
// enlarged) and encoded: PNG keeps transparency, anything else is drawn over white. A quality
// encodes as JPEG at that quality.
QByteArray Reencode(const QImage& image, const QString& type, std::optional<int> maxSide, std::optional<int> quality);

}  // namespace ScreenshotImage
