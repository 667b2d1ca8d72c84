#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

#include "Web/MultipartBody.h"

class QNetworkReply;

// One prepared screenshot, exactly as it is uploaded.
struct Screenshot {
  QByteArray Data;
  QString MimeType;  // "image/png" or "image/jpeg"
};

// How screenshots travel with a report or a reply: the part names the core gives, their digests
// for the proof, and the server's word on when to try again.
namespace ScreenshotParts {

// The core's part names, read once per process; a first failure stays the answer.
QStringList Names();
// One part per screenshot, "screenshot1.png" or "screenshot2.jpg" and so on; more screenshots
// than part names are refused and nothing is added.
void Add(MultipartBody& body, const QList<Screenshot>& screenshots);
// The lower-case SHA-256 of each screenshot, in order.
QStringList Hashes(const QList<Screenshot>& screenshots);
// A delay as given, a date as the time from now until then (never below zero), none without the
// header.
std::optional<std::chrono::seconds> RetryAfter(const QNetworkReply& reply);

}  // namespace ScreenshotParts
