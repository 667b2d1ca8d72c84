/*
 * Puts screenshots into a multipart body under the core's part names and gives their digests in
 * the same order. The number of names is also the limit on screenshots, which Add checks before it
 * touches the body. RetryAfter stands apart: it reads a reply's header as seconds or as a date.
 */
#include "Web/ScreenshotParts.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtNetwork/QNetworkReply>

#include <algorithm>
#include <exception>
#include <variant>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/Sha256.h"
#include "Foundation/SystemFailureException.h"

namespace ScreenshotParts {

using CoreBridge::Json;

namespace {

QStringList ReadNames() {
  const Json constants = CoreBridge::BugReportConstants();
  const auto names = constants.find("screenshotParts");
  if (names == constants.end() || !names->is_array()) {
    throw SystemFailureException::Refused(QStringLiteral("ядро не назвало части скриншотов"));
  }
  QStringList read;
  // Entries that are no strings are skipped, which lowers the limit on screenshots too.
  for (const Json& name : *names) {
    if (name.is_string()) read.append(QString::fromStdString(name.get<std::string>()));
  }
  return read;
}

}  // namespace

QStringList Names() {
  // The first outcome is kept, a failure included.
  static const std::variant<QStringList, std::exception_ptr> names = []() -> std::variant<QStringList, std::exception_ptr> {
    // A throwing initialiser would leave the static unset and run again on the next call, so the
    // exception is stored as a value and rethrown from there.
    try {
      return ReadNames();
    } catch (...) {
      return std::current_exception();
    }
  }();
  if (const auto* failure = std::get_if<std::exception_ptr>(&names)) std::rethrow_exception(*failure);
  return std::get<QStringList>(names);
}

void Add(MultipartBody& body, const QList<Screenshot>& screenshots) {
  const QStringList names = Names();
  if (screenshots.size() > names.size()) {
    throw SystemFailureException::Refused(QStringLiteral("скриншотов %1, а сервер принимает не больше %2")
                                              .arg(screenshots.size())
                                              .arg(names.size()));
  }
  for (qsizetype i = 0; i < screenshots.size(); ++i) {
    const Screenshot& shot = screenshots[i];
    const QString extension = shot.MimeType == QLatin1String("image/png") ? QStringLiteral(".png") : QStringLiteral(".jpg");
    body.AddFile(names[i], names[i] + extension, shot.MimeType, shot.Data);
  }
}

QStringList Hashes(const QList<Screenshot>& screenshots) {
  QStringList hashes;
  for (const Screenshot& shot : screenshots) {
    Sha256 digest;
    digest.Add(shot.Data.constData(), static_cast<std::size_t>(shot.Data.size()));
    hashes.append(digest.Hex());
  }
  return hashes;
}

std::optional<std::chrono::seconds> RetryAfter(const QNetworkReply& reply) {
  if (!reply.hasRawHeader("Retry-After")) return std::nullopt;
  const QByteArray value = reply.rawHeader("Retry-After").trimmed();
  bool number = false;
  const qint64 seconds = value.toLongLong(&number);
  // A negative number gives none rather than zero.
  if (number) return seconds >= 0 ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
  // The C locale reads English day and month names whatever the user's language.
  QDateTime at = QLocale::c().toDateTime(QString::fromLatin1(value), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
  if (!at.isValid()) return std::nullopt;
  // GMT is matched above as plain text, so the parsed time still counts as local. Relabelling it
  // as UTC keeps the clock digits; without it the delay would be off by the zone's offset. A time
  // 30 seconds ahead gives 30, a past one 0.
  at.setTimeSpec(Qt::UTC);
  return std::chrono::seconds(std::max<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(at)));
}

}  // namespace ScreenshotParts
