#include "Speech/ModelDownload.h"

#include <QCoro/QCoroNetworkReply>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "Foundation/IoFailure.h"
#include "Foundation/Network/BodyReadOnce.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Network/NetworkSettings.h"
#include "Foundation/Network/NetworkTransport.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/Sha256.h"
#include "Foundation/SystemFailureException.h"

namespace {

// Large enough that the per-chunk costs (a system call, a digest call, a progress report) vanish
// beside the bytes; one buffer is reused for the whole transfer.
constexpr qint64 kChunk = 1 << 20;

// The partial file, written through the system so that a full disk keeps its error number.
class PartFile {
 public:
  PartFile(const QString& path, bool append) {
    const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    fd_ = ::open(QFile::encodeName(path).constData(), mode, 0644);
    if (fd_ < 0) throw IoFailure::FromErrno(QStringLiteral("не открывается ") + path);
  }
  ~PartFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Write(const char* bytes, qint64 length) {
    while (length > 0) {
      const auto written = ::write(fd_, bytes, static_cast<size_t>(length));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throw IoFailure::FromErrno(QStringLiteral("не записывается файл модели"));
      bytes += written;
      length -= written;
    }
  }
  void Close() {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw IoFailure::FromErrno(QStringLiteral("не записывается файл модели"));
  }

 private:
  int fd_ = -1;
};

// Streams `length` bytes of the file from its start through `digest` (all when negative).
void HashFile(const QString& path, qint64 length, Sha256& digest, const CancellationToken& cancel) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw IoFailure(QStringLiteral("не читается ") + path + QStringLiteral(": ") + file.errorString(), EIO);
  }
  std::vector<char> buffer(kChunk);
  for (qint64 left = length < 0 ? file.size() : length; left > 0;) {
    cancel.ThrowIfCancellationRequested();
    const auto read = file.read(buffer.data(), std::min(left, kChunk));
    if (read <= 0) throw IoFailure(QStringLiteral("не читается ") + path, EIO);
    digest.Add(buffer.data(), static_cast<std::size_t>(read));
    left -= read;
  }
}

QString HashOf(const QString& path, qint64 length, const CancellationToken& cancel) {
  Sha256 digest;
  HashFile(path, length, digest, cancel);
  return digest.Hex();
}

void RemoveFile(const QString& path) {
  if (QFileInfo::exists(path) && !QFile::remove(path)) throw IoFailure(QStringLiteral("не удаляется ") + path, EACCES);
}

void ReplaceWith(const QString& part, const QString& target) {
  if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
    throw IoFailure::FromErrno(QStringLiteral("не переименовывается ") + part);
  }
}

}  // namespace

bool ModelDownload::WellFormedDigest(const QString& digest) {
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  return hex.match(digest).hasMatch();
}

bool ChecksumDiagnostics::HasSubscribers() const {
  return isSignalConnected(QMetaMethod::fromSignal(&ChecksumDiagnostics::ChecksumDiagnostic));
}

ModelDownload::ModelDownload(QNetworkAccessManager* client)
    : own_(client ? nullptr : NetworkTransport::NewManager()), client_(client ? client : own_.get()) {
  if (own_) own_->setTransferTimeout(0);
}

ModelDownload::~ModelDownload() = default;

const ModelDownload::Source& ModelDownload::Parakeet() {
  static const Source source{NetworkSettings::RecognitionArchiveUrl(), NetworkSettings::RecognitionArchiveName(),
                             NetworkSettings::RecognitionArchiveBytes, NetworkSettings::RecognitionArchiveSha256()};
  return source;
}

ChecksumDiagnostics& ModelDownload::Diagnostics() {
  static ChecksumDiagnostics diagnostics;
  return diagnostics;
}

std::int64_t ModelDownload::AlreadyHave(const QString& target) {
  const QFileInfo part(target + QStringLiteral(".part"));
  return part.exists() ? part.size() : 0;
}

bool ModelDownload::MatchesChecksum(const Source& source, const QString& digest) {
  return source.Sha256.isEmpty() || source.Sha256.compare(digest, Qt::CaseInsensitive) == 0;
}

void ModelDownload::ReportChecksum(const Source& source, std::int64_t receivedBytes, const QString& receivedDigest,
                                   int attempt, const QString& note) {
  auto& diagnostics = Diagnostics();
  if (!diagnostics.HasSubscribers()) return;
  const QString name = source.FileName.section(QLatin1Char('/'), -1);
  Q_EMIT diagnostics.ChecksumDiagnostic(
      QStringLiteral("загрузка %1, попытка %2: %3. Размер: ожидался %4, получен %5. SHA-256: ожидалась %6, получена %7")
          .arg(name, QString::number(attempt), note, QString::number(source.Bytes), QString::number(receivedBytes),
               source.Sha256, receivedDigest));
}

QCoro::Task<QString> ModelDownload::Sha256OfAsync(QString path, CancellationToken cancel) {
  return OnThreadPool([path, cancel] { return HashOf(path, -1, cancel); });
}

QCoro::Task<ModelDownload::Verified> ModelDownload::VerifyAsync(Source source, QString partPath,
                                                                CancellationToken cancel,
                                                                std::optional<QString> streamedDigest) {
  cancel.ThrowIfCancellationRequested();
  const auto length = QFileInfo(partPath).size();
  if (length < source.Bytes) {
    throw SystemFailureException::Busy(
        QStringLiteral("закачка оборвалась на %1 из %2 байт. Недокачанное сохранено — следующая попытка продолжит с этого места")
            .arg(length)
            .arg(source.Bytes));
  }
  QString digest;
  if (streamedDigest) {
    digest = *streamedDigest;
  } else {
    digest = co_await Sha256OfAsync(partPath, cancel);
  }
  cancel.ThrowIfCancellationRequested();
  co_return Verified{digest, length};
}

QCoro::Task<QString> ModelDownload::FetchAsync(Source source, QString partPath, std::int64_t offset,
                                               Progress progress, CancellationToken cancel) {
  QNetworkRequest request{QUrl(source.Url)};
  if (offset > 0) request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
  // One transfer, one request: the network layer may not send it again on its own.
  auto* once = new BodyReadOnce({});
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(client_->sendCustomRequest(request, "GET", once),
                                                                 [](QNetworkReply* r) { r->deleteLater(); });
  once->setParent(reply.get());
  const auto abort = cancel.Register([target = QPointer(reply.get())] {
    if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
  });

  std::optional<PartFile> file;
  std::vector<char> chunk(kChunk);
  Sha256 digest;
  std::int64_t total = offset;
  for (;;) {
    if (reply->bytesAvailable() == 0 && !reply->isFinished()) co_await qCoro(reply.get()).waitForReadyRead(std::chrono::milliseconds{-1});
    cancel.ThrowIfCancellationRequested();
    if (!file) {
      const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      if (!status.isValid()) {
        if (reply->isFinished()) throw HttpRequestFailure(reply->errorString(), std::nullopt);
        continue;
      }
      const int code = status.toInt();
      // The kept part goes only when the server sends the whole file instead (it ignored the
      // range) or says the range lies past its file's end; a refusal (503, 429) keeps it.
      if (offset > 0 && ((code >= 200 && code <= 299 && code != 206) || code == 416)) {
        offset = total = 0;
        RemoveFile(partPath);
      }
      if (code < 200 || code > 299) {
        throw SystemFailureException::Refused(QStringLiteral("раздача ответила %1 на запрос модели").arg(code));
      }
      if (offset > 0) {
        // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
        const std::function<void()> hashKept = [&partPath, offset, &digest, &cancel] {
          HashFile(partPath, offset, digest, cancel);
        };
        co_await OnThreadPool(hashKept);
      }
      file.emplace(partPath, offset > 0);
    }
    const qint64 got = reply->read(chunk.data(), kChunk);
    if (got > 0) {
      file->Write(chunk.data(), got);
      digest.Add(chunk.data(), static_cast<std::size_t>(got));
      total += got;
      if (progress) progress(std::min(total, source.Bytes));
      continue;
    }
    if (reply->isFinished()) break;
  }
  file->Close();
  if (reply->error() != QNetworkReply::NoError) throw HttpRequestFailure(reply->errorString(), std::nullopt);
  co_return digest.Hex();
}

QCoro::Task<ModelDownload::Verified> ModelDownload::FetchAndVerify(const Source& source, const QString& part,
                                                                   std::int64_t offset, const Progress& progress,
                                                                   const CancellationToken& cancel) {
  const QString streamed = co_await FetchAsync(source, part, offset, progress, cancel);
  co_return co_await VerifyAsync(source, part, cancel, streamed);
}

QCoro::Task<> ModelDownload::DownloadAsync(Source source, QString target, Progress progress,
                                           CancellationToken cancel) {
  if (QUrl(source.Url).scheme() != QStringLiteral("https") || !WellFormedDigest(source.Sha256) || source.Bytes <= 0) {
    throw std::invalid_argument("source");
  }
  if (target.isEmpty()) throw std::invalid_argument("target");
  const QString folder = QFileInfo(target).path();
  if (!QDir().mkpath(folder)) throw IoFailure(QStringLiteral("не создаётся папка ") + folder, EACCES);

  const QString part = target + QStringLiteral(".part");
  auto have = AlreadyHave(target);
  if (have > source.Bytes) {
    RemoveFile(part);
    have = 0;
  }
  Verified first;
  if (have < source.Bytes) {
    first = co_await FetchAndVerify(source, part, have, progress, cancel);
  } else {
    first = co_await VerifyAsync(source, part, cancel);
  }
  if (MatchesChecksum(source, first.Digest)) {
    ReplaceWith(part, target);
    co_return;
  }

  ReportChecksum(source, first.Bytes, first.Digest, 1, QStringLiteral("сумма не сошлась, будет повтор"));
  RemoveFile(part);
  std::optional<Verified> second;
  try {
    cancel.ThrowIfCancellationRequested();
    if (progress) progress(0);
    second = co_await FetchAndVerify(source, part, 0, progress, cancel);
  } catch (const OperationCanceledException&) {
    // A repeat that was cancelled keeps nothing: its bytes come from a source already known bad.
    QFile::remove(part);
    throw;
  }
  if (MatchesChecksum(source, second->Digest)) {
    ReplaceWith(part, target);
    ReportChecksum(source, second->Bytes, second->Digest, 2, QStringLiteral("повтор помог"));
    co_return;
  }
  ReportChecksum(source, second->Bytes, second->Digest, 2, QStringLiteral("повтор тоже не сошёлся"));
  RemoveFile(part);
  throw SystemFailureException::Refused(
      QStringLiteral("скачалось не то: сумма %1, а ожидалась %2. Файл удалён, попробуйте ещё раз")
          .arg(second->Digest, source.Sha256));
}

namespace DownloadFailure {

bool IsDiskFull(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT; }

QString KeyFor(std::exception_ptr failure) {
  if (!failure) throw std::invalid_argument("failure");
  try {
    std::rethrow_exception(failure);
  } catch (const HttpRequestFailure& http) {
    return http.StatusCode() == 404 ? QStringLiteral("downloads.failure.notFound")
                                    : QStringLiteral("downloads.failure.network");
  } catch (const IoFailure& io) {
    if (IsDiskFull(io.Code())) return QStringLiteral("downloads.failure.diskFull");
    return QStringLiteral("downloads.failure.diskError");
  } catch (const SystemFailureException& system) {
    switch (system.Kind()) {
      case SystemFailureKind::NotAvailable: return QStringLiteral("downloads.failure.diskError");
      case SystemFailureKind::Busy: return QStringLiteral("downloads.failure.network");
      case SystemFailureKind::Refused:
        if (system.Reason().contains(QStringLiteral("сумма"))) return QStringLiteral("downloads.failure.corrupted");
        if (system.Reason().contains(QStringLiteral("404"))) return QStringLiteral("downloads.failure.notFound");
        return QStringLiteral("downloads.failure.unknown");
      case SystemFailureKind::NotPermitted: return QStringLiteral("downloads.failure.unknown");
    }
  } catch (...) {
  }
  return QStringLiteral("downloads.failure.unknown");
}

}  // namespace DownloadFailure
