#include "Translation/TranslationModelDownload.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>
#include <QtCore/QSaveFile>
#include <QtNetwork/QNetworkReply>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/IoFailure.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelDownload.h"
#include "Translation/ResponseText.h"
#include "Foundation/JsonReader.h"

namespace {

// One holder per model id at a time, across every download of the process. A waiter is handed the
// gate by the holder that leaves (true) or withdrawn by its cancellation (false).
struct ModelGate {
  bool held = false;
  std::deque<std::shared_ptr<QPromise<bool>>> waiting;
};

std::mutex& GateLock() {
  static std::mutex lock;
  return lock;
}

std::map<QString, ModelGate>& Gates() {
  static std::map<QString, ModelGate> gates;
  return gates;
}

QCoro::Task<> EnterGate(QString id, CancellationToken cancel) {
  cancel.ThrowIfCancellationRequested();
  auto turn = std::make_shared<QPromise<bool>>();
  {
    const std::lock_guard guard(GateLock());
    ModelGate& gate = Gates()[id];
    if (!gate.held) {
      gate.held = true;
      co_return;
    }
    turn->start();
    gate.waiting.push_back(turn);
  }
  const QFuture<bool> handed = turn->future();
  bool admitted = false;
  {
    const auto withdraw = cancel.Register([id, turn] {
      const std::lock_guard guard(GateLock());
      auto& waiting = Gates()[id].waiting;
      const auto found = std::find(waiting.begin(), waiting.end(), turn);
      if (found == waiting.end()) return;
      waiting.erase(found);
      turn->addResult(false);
      turn->finish();
    });
    admitted = co_await handed;
  }
  if (!admitted) throw OperationCanceledException();
}

void LeaveGate(const QString& id) {
  const std::lock_guard guard(GateLock());
  ModelGate& gate = Gates()[id];
  if (gate.waiting.empty()) {
    gate.held = false;
    return;
  }
  const auto next = gate.waiting.front();
  gate.waiting.pop_front();
  next->addResult(true);
  next->finish();
}

// Leaves the gate however the download ends.
struct GateHold {
  QString id;
  ~GateHold() { LeaveGate(id); }
};

// An address of the content server with the model id filled in level by level and the file name
// as one segment; a placeholder left over is refused. (Built here, outside the coroutines: GCC 12
// miscompiles an initializer list of temporaries inside one.)
QUrl ModelAddress(const QString& endpointName, const QString& modelId, const std::optional<QString>& file = std::nullopt) {
  Endpoint endpoint = CoreBridge::NetworkEndpoint(endpointName);
  endpoint.Path.replace(QStringLiteral("{model}"), TranslationCatalog::IdInAddress(modelId), Qt::CaseSensitive);
  QList<QPair<QString, QString>> values;
  if (file) values.append({QStringLiteral("file"), *file});
  return endpoint.At(values, QStringLiteral("https"));
}

void WriteManifest(const QString& path, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw IoFailure(QStringLiteral("не записывается опись словаря: ") + file.errorString(), EIO);
  }
}

}  // namespace

TranslationModelDownload::TranslationModelDownload(std::shared_ptr<PelkoHttp> http, std::shared_ptr<ModelDownload> files,
                                                   std::optional<QString> modelsFolder)
    : http_(http ? std::move(http) : std::make_shared<PelkoHttp>()),
      files_(files ? std::move(files) : std::make_shared<ModelDownload>()),
      models_(modelsFolder.value_or(AppFolders::get_TranslationModels())) {}

QCoro::Task<> TranslationModelDownload::DownloadAsync(QString modelId, Progress progress, CancellationToken cancel) {
  // The id names a folder and an address: anything but two plain levels is refused before any
  // request or write.
  const auto segments = TranslationCatalog::IdSegments(modelId);
  if (!segments) throw std::invalid_argument("modelId");
  co_await EnterGate(modelId, cancel);
  const GateHold hold{modelId};

  const QString manifest = co_await ManifestTextAsync(modelId, cancel);
  const QList<Piece> pieces = Parse(manifest);
  const QString folder = models_ + QLatin1Char('/') + segments->join(QLatin1Char('/'));
  if (!QDir().mkpath(folder)) throw IoFailure(QStringLiteral("не создаётся папка ") + folder, EACCES);

  std::int64_t total = 0;
  for (const Piece& piece : pieces) {
    cancel.ThrowIfCancellationRequested();
    const QString target = folder + QLatin1Char('/') + piece.Name;
    // A file at its final name was put there only after its digest matched.
    if (const QFileInfo present(target); present.exists()) {
      total += present.size();
      if (progress) progress(total);
      continue;
    }
    const QUrl address = ModelAddress(QStringLiteral("translationModelFile"), modelId, piece.Name);
    const std::int64_t bytes = co_await LengthAsync(address, cancel);
    if (bytes <= 0) {
      throw SystemFailureException::Refused(QStringLiteral("раздача не назвала размер файла словаря ") + piece.Name);
    }
    ModelDownload::Progress each;
    if (progress) each = [progress, before = total](std::int64_t n) { progress(before + n); };
    const ModelDownload::Source source{address.toString(QUrl::FullyEncoded), piece.Name, bytes, piece.Sha256};
    co_await files_->DownloadAsync(source, target, each, cancel);
    total += bytes;
    if (progress) progress(total);
  }
  cancel.ThrowIfCancellationRequested();
  WriteManifest(folder + QStringLiteral("/manifest.json"), manifest);
}

QCoro::Task<QString> TranslationModelDownload::ManifestTextAsync(QString modelId, CancellationToken cancel) {
  if (!TranslationCatalog::IdSegments(modelId)) throw std::invalid_argument("modelId");
  HttpRequest request;
  request.Address = ModelAddress(QStringLiteral("translationModelManifest"), modelId);
  HttpResponse response = co_await http_->SendAsync(
      CoreBridge::NetworkEndpoint(QStringLiteral("translationModelManifest")).Purpose, request, cancel);
  const QString outcome = CoreBridge::NetworkOutcome(response.StatusCode(), QString());
  if (outcome != QStringLiteral("success")) {
    throw SystemFailureException::Refused(QStringLiteral("опись словаря не пришла: ") + outcome);
  }
  co_return co_await ResponseText(std::move(response), cancel);
}

QList<TranslationModelDownload::Piece> TranslationModelDownload::Parse(const QString& text) {
  // Read in document order: the files are fetched in the order the manifest lists them.
  const nlohmann::ordered_json document = JsonReader::Parse<nlohmann::ordered_json>(text.toStdString());
  if (document.is_discarded()) {
    throw SystemFailureException::Refused(QStringLiteral("опись словаря не разобралась: ") +
                                          QString::fromStdString(JsonReader::ProblemOf(text.toStdString())));
  }
  const auto files = document.is_object() ? document.find("files") : document.end();
  if (!document.is_object() || files == document.end() || !files->is_object() || files->empty()) {
    throw SystemFailureException::Refused(QStringLiteral("в описи словаря нет файлов"));
  }
  QList<Piece> pieces;
  for (const auto& [key, digest] : files->items()) {
    const QString name = QString::fromStdString(key);
    if (name.isEmpty()) continue;
    // The manifest is written last and marks the model installed: a listed file of that name
    // would mark it before the others arrived. The model folder's names ignore case.
    if (!IsContainedSegment(name) || name.compare(QStringLiteral("manifest.json"), Qt::CaseInsensitive) == 0) {
      throw SystemFailureException::Refused(QStringLiteral("в описи словаря файл назван не простым именем"));
    }
    // Nothing is accepted on its size alone.
    if (!digest.is_string() || !ModelDownload::WellFormedDigest(QString::fromStdString(digest.get<std::string>()))) {
      throw SystemFailureException::Refused(QStringLiteral("в описи словаря у файла %1 нет контрольной суммы").arg(name));
    }
    pieces.append({name, QString::fromStdString(digest.get<std::string>())});
  }
  if (pieces.isEmpty()) throw SystemFailureException::Refused(QStringLiteral("в описи словаря нет файлов"));
  return pieces;
}

QCoro::Task<std::int64_t> TranslationModelDownload::LengthAsync(QUrl address, CancellationToken cancel) {
  HttpRequest request;
  request.Method = "HEAD";
  request.Address = address;
  HttpResponse response = co_await http_->SendAsync(QStringLiteral("model"), request, cancel);
  const int status = response.StatusCode();
  if (status < 200 || status > 299) {
    throw SystemFailureException::Refused(QStringLiteral("файла словаря нет на раздаче: ") + QString::number(status));
  }
  const QVariant length = response.Reply()->header(QNetworkRequest::ContentLengthHeader);
  co_return length.isValid() ? length.toLongLong() : 0;
}

QList<TranslationCatalog::Route> TranslationModelDownload::InstalledRoutes(const QString& id,
                                                                           const std::optional<QString>& modelsFolder) {
  const auto segments = TranslationCatalog::IdSegments(id);
  if (!segments) return {};
  QFile manifest(modelsFolder.value_or(AppFolders::get_TranslationModels()) + QLatin1Char('/') +
                 segments->join(QLatin1Char('/')) + QStringLiteral("/manifest.json"));
  if (!manifest.open(QIODevice::ReadOnly)) return {};
  try {
    // The manifest as the only model of a catalogue, read by the catalogue's own reader.
    const nlohmann::json catalogue = {{"models", nlohmann::json::array({JsonReader::Parse(manifest.readAll().toStdString())})}};
    const auto models = TranslationCatalog::Parse(QString::fromStdString(catalogue.dump()));
    return models.isEmpty() ? QList<TranslationCatalog::Route>() : models.first().Routes;
  } catch (const std::exception&) {
    return {};
  }
}
