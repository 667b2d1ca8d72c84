/*
 * Downloads the catalogue of translation models, parses it and publishes the list for other
 * threads. `ReadAsync` sends the request, checks the outcome, reads the body and hands it to
 * `Parse`; the finished list then replaces the one that `Latest` gives out. A document without a
 * models list is refused as a whole, while a faulty entry or route is merely left out.
 * `IdSegments` is the common test for model ids.
 */
#include "Translation/TranslationCatalog.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <stdexcept>

#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/ResponseText.h"
#include "Foundation/JsonReader.h"

namespace {

using Json = nlohmann::json;

std::optional<QString> TextAt(const Json& object, const char* key) {
  return StoreFile::ReadTolerantly<QString>(object, key);
}

// A whole number within signed 64 bits; anything else is 0.
std::int64_t BytesAt(const Json& object) { return StoreFile::ReadTolerantly<std::int64_t>(object, "bytes").value_or(0); }

// The slot of the last catalogue read; readers take the whole list or the one before it.
std::atomic<std::shared_ptr<const QList<TranslationCatalog::Model>>>& LatestSlot() {
  // Holds null until the first successful read, so callers of `Latest` must expect null. A
  // reader's shared pointer keeps its list alive after a newer one is stored.
  static std::atomic<std::shared_ptr<const QList<TranslationCatalog::Model>>> latest;
  return latest;
}

// A missing or malformed "routes" gives an empty list, and the model itself is still kept.
QList<TranslationCatalog::Route> RoutesOf(const Json& entry, const QString& id) {
  QList<TranslationCatalog::Route> routes;
  const auto found = entry.find("routes");
  if (found == entry.end() || !found->is_array()) return routes;
  for (const Json& element : *found) {
    if (!element.is_object()) continue;
    const auto from = TextAt(element, "from");
    const auto to = TextAt(element, "to");
    if (!from || from->isEmpty() || !to || to->isEmpty()) continue;
    // A route that names no model uses the one it is listed under: inside entry "a/b", a route
    // without "modelID" gets "a/b".
    const QString model = TextAt(element, "modelID").value_or(id);
    // An empty model id is kept as the document gives it; one that could lead elsewhere is not.
    if (!model.isEmpty() && !TranslationCatalog::IdSegments(model)) continue;
    routes.append({*from, *to, model, TextAt(element, "targetToken")});
  }
  return routes;
}

}  // namespace

QList<TranslationCatalog::Model> TranslationCatalog::Parse(const QString& text) {
  const Json document = JsonReader::Parse(text.toStdString());
  // A syntax error arrives as a discarded value; the text is then parsed a second time, just to
  // word the problem.
  if (document.is_discarded()) {
    throw SystemFailureException::Refused(QStringLiteral("каталог словарей не разобрался: ") +
                                          QString::fromStdString(JsonReader::ProblemOf(text.toStdString())));
  }
  if (!document.is_object() || !document.contains("models") || !document["models"].is_array()) {
    throw SystemFailureException::Refused(QStringLiteral("в каталоге словарей нет списка моделей"));
  }
  QList<Model> models;
  for (const Json& entry : document["models"]) {
    if (!entry.is_object()) continue;
    const auto id = TextAt(entry, "id");
    // An entry without a usable id is dropped together with its routes. A missing size does not
    // drop it; the size is then 0.
    if (!id || !IdSegments(*id)) continue;
    models.append({*id, BytesAt(entry), RoutesOf(entry, *id)});
  }
  return models;
}

// The client is not owned and must outlive every running `ReadAsync`.
TranslationCatalog::TranslationCatalog(PelkoHttp* http) : http_(http) {
  if (!http_) throw std::invalid_argument("http");
}

// Address and token are taken by value, so the coroutine has its own copies across the waits.
// Being a coroutine, it delivers its exceptions, even the one for an empty address, when the task
// is awaited.
QCoro::Task<QList<TranslationCatalog::Model>> TranslationCatalog::ReadAsync(QUrl at, CancellationToken cancel) {
  if (at.isEmpty()) throw std::invalid_argument("at");
  HttpRequest request;
  request.Address = at;
  HttpResponse response = co_await http_->SendAsync(QStringLiteral("catalog"), request, cancel);
  const QString outcome = CoreBridge::NetworkOutcome(response.StatusCode(), QString());
  // Any outcome but "success" ends here, before the body is read.
  if (outcome != QStringLiteral("success")) {
    throw SystemFailureException::Refused(QStringLiteral("каталог словарей не пришёл: ") + outcome);
  }
  const QString text = co_await ResponseText(std::move(response), cancel);
  // Parsed before the store below, so a broken document leaves the previous catalogue in place.
  const auto models = std::make_shared<const QList<Model>>(Parse(text));
  LatestSlot().store(models);
  co_return *models;
}

std::shared_ptr<const QList<TranslationCatalog::Model>> TranslationCatalog::Latest() { return LatestSlot().load(); }

std::optional<QStringList> TranslationCatalog::IdSegments(const QString& id) {
  auto segments = ContainedSegments(id);
  // Exactly two segments are required: "group/model" passes, "model" and "a/b/c" do not.
  if (!segments || segments->size() != 2) return std::nullopt;
  return segments;
}

QString TranslationCatalog::IdInAddress(const QString& id) {
  // `value()` throws for an id that fails the test. The ids of parsed models have passed it, but a
  // route's model may be empty, so callers must check that first.
  const QStringList segments = IdSegments(id).value();
  QStringList encoded;
  // Escaped is only what could change the address; "@" stays as the id writes it.
  for (const QString& segment : segments) encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment, "@")));
  return encoded.join(QLatin1Char('/'));
}
