/*
 * Fetches the model catalogue and single manifests over https and parses both from text.
 * ModelsAsync and ManifestTextAsync derive their addresses from the same core endpoint and share
 * TextAsync, which turns a status outside 200 to 299 into HttpRequestFailure. The parsers treat
 * bad input differently: ParseCatalog skips an unusable entry and keeps the rest, while one bad
 * file refuses a whole manifest. ManifestTextAsync hands back raw text, so parsing it is a
 * separate step for the caller.
 */
#include "Translation/IntelligenceCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelDownload.h"
#include "Translation/ResponseText.h"
#include "Foundation/JsonReader.h"

namespace {

using Json = nlohmann::json;

std::optional<QString> StringAt(const Json& object, const char* key) {
  return StoreFile::ReadTolerantly<QString>(object, key);
}

// A whole number within signed 64 bits; anything else is 0.
std::int64_t WholeAt(const Json& object, const char* key) {
  return StoreFile::ReadTolerantly<std::int64_t>(object, key).value_or(0);
}

bool IsHttpsAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

IntelligenceCatalog::File ManifestFileOf(const Json& element) {
  if (!element.is_object()) throw SystemFailureException::Refused(QStringLiteral("файл в манифесте не разобрался"));
  const QString name = StringAt(element, "name").value_or(QString());
  const QString url = StringAt(element, "url").value_or(QString());
  if (name.isEmpty() || url.isEmpty()) {
    throw SystemFailureException::Refused(QStringLiteral("у файла в манифесте нет имени или адреса"));
  }
  // The model store joins this name onto the model's folder, so it must not lead anywhere else.
  if (!IsContainedSegment(name)) {
    throw SystemFailureException::Refused(QStringLiteral("файл в манифесте назван не простым именем"));
  }
  if (!IsHttpsAddress(url)) throw SystemFailureException::Refused(QStringLiteral("файл в манифесте лежит не по https: ") + name);
  const QString digest = StringAt(element, "sha256").value_or(QString());
  if (!ModelDownload::WellFormedDigest(digest)) {
    throw SystemFailureException::Refused(QStringLiteral("у файла в манифесте нет контрольной суммы: ") + name);
  }
  // The size is optional: a missing one becomes 0, and the installed check then compares no size.
  return {name, url, digest, WholeAt(element, "bytes")};
}

// The levels of a model id: "/" separates them, and each must be a plain name. No "\\" and no
// percent-encoded separator, so that no level turns into another on its way into an address.
std::optional<QStringList> IdLevels(const QString& id) {
  if (id.contains(QLatin1Char('\\')) || id.contains(QStringLiteral("%2f"), Qt::CaseInsensitive) ||
      id.contains(QStringLiteral("%5c"), Qt::CaseInsensitive)) {
    return std::nullopt;
  }
  // Empty parts are kept: "a/b" gives two levels, and "a//b" gives three, the middle one empty and
  // left to the segment check.
  const QStringList levels = id.split(QLatin1Char('/'));
  if (!std::all_of(levels.begin(), levels.end(), [](const QString& level) { return IsContainedSegment(level); })) {
    return std::nullopt;
  }
  return levels;
}

}  // namespace

// The sender is borrowed, not owned: it must outlive this object and the requests still running.
IntelligenceCatalog::IntelligenceCatalog(PelkoHttp* http) : http_(http) {
  if (!http_) throw std::invalid_argument("http");
}

// The arguments are taken by value because the coroutine can be suspended after the caller's own
// variables are gone.
QCoro::Task<QString> IntelligenceCatalog::TextAsync(QUrl address, CancellationToken cancel) {
  HttpRequest request;
  request.Address = address;
  HttpResponse response =
      co_await http_->SendAsync(CoreBridge::NetworkEndpoint(QStringLiteral("intelligenceCatalog")).Purpose, request, cancel);
  // Read before the response is moved into ResponseText.
  const int status = response.StatusCode();
  if (status < 200 || status > 299) {
    throw HttpRequestFailure(QStringLiteral("каталог моделей ответил %1").arg(status), status);
  }
  co_return co_await ResponseText(std::move(response), cancel);
}

QCoro::Task<QList<IntelligenceCatalog::Model>> IntelligenceCatalog::ModelsAsync(CancellationToken cancel) {
  const QUrl address = CoreBridge::NetworkEndpoint(QStringLiteral("intelligenceCatalog")).At(QStringLiteral("https"));
  const QString text = co_await TextAsync(address, cancel);
  co_return ParseCatalog(text);
}

QCoro::Task<QString> IntelligenceCatalog::ManifestTextAsync(QString modelId, CancellationToken cancel) {
  const std::optional<QStringList> levels = IdLevels(modelId);
  // Checked before anything is sent. Since this is a coroutine, the exception reaches the caller
  // when it awaits the task.
  if (!levels) throw std::invalid_argument("modelId");
  Endpoint endpoint = CoreBridge::NetworkEndpoint(QStringLiteral("intelligenceCatalog"));
  // The manifest lies in a folder named by the model beside the catalogue, one folder level for
  // each level of the id, each percent-encoded on its own.
  QString folder;
  for (const QString& level : *levels) folder += QString::fromLatin1(QUrl::toPercentEncoding(level)) + QLatin1Char('/');
  // Replaces what follows the last slash: path "/m/list.json" with id "a/b" becomes
  // "/m/a/b/manifest.json". Without a slash, lastIndexOf gives -1, so left(0) keeps nothing of the
  // old path.
  endpoint.Path = endpoint.Path.left(endpoint.Path.lastIndexOf(QLatin1Char('/')) + 1) + folder + QStringLiteral("manifest.json");
  const QUrl address = endpoint.At(QStringLiteral("https"));
  co_return co_await TextAsync(address, cancel);
}

QList<IntelligenceCatalog::Model> IntelligenceCatalog::ParseCatalog(const QString& text) {
  const Json document = JsonReader::Parse(text.toStdString());
  const auto models = document.is_object() ? document.find("models") : document.end();
  // The object test comes first, so the iterator is looked into only when it belongs to a found
  // member.
  if (!document.is_object() || models == document.end() || !models->is_array()) {
    throw SystemFailureException::Refused(QStringLiteral("каталог моделей не разобрался"));
  }
  QList<Model> result;
  for (const Json& entry : *models) {
    if (!entry.is_object()) continue;
    const auto id = StringAt(entry, "id");
    if (!id || !IdLevels(*id)) continue;
    // Only the id is required; a missing name falls back to the id and missing numbers to 0.
    result.append({*id, StringAt(entry, "displayName").value_or(*id), WholeAt(entry, "bytes"),
                   static_cast<std::int32_t>(WholeAt(entry, "speedStars")), static_cast<std::int32_t>(WholeAt(entry, "intelligenceStars"))});
  }
  return result;
}

IntelligenceCatalog::Manifest IntelligenceCatalog::ParseManifest(const QString& text) {
  const Json document = JsonReader::Parse(text.toStdString());
  if (!document.is_object()) throw SystemFailureException::Refused(QStringLiteral("манифест модели не разобрался"));
  const auto files = document.find("files");
  // An empty list is refused too: a check over no files is true for all of them, so such a model
  // would count as installed.
  if (files == document.end() || !files->is_array() || files->empty()) {
    throw SystemFailureException::Refused(QStringLiteral("в манифесте нет ни одного файла"));
  }
  Manifest manifest;
  for (const Json& element : *files) manifest.Files.append(ManifestFileOf(element));
  // Only the files are enforced; the descriptive fields may be empty, the id included.
  manifest.Id = StringAt(document, "id").value_or(QString());
  manifest.DisplayName = StringAt(document, "displayName").value_or(QString());
  manifest.License = StringAt(document, "license").value_or(QString());
  manifest.SourceUrl = StringAt(document, "sourceURL").value_or(QString());
  manifest.Creator = StringAt(document, "creator");
  return manifest;
}
