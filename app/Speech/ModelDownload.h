#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"

class QNetworkAccessManager;

// The process-wide channel of checksum diagnostics; the program log subscribes to it.
class ChecksumDiagnostics : public QObject {
  Q_OBJECT
 public:
  bool HasSubscribers() const;
 Q_SIGNALS:
  void ChecksumDiagnostic(const QString& text);
};

// A resumable HTTPS download of one model file, checked by size and SHA-256. The bytes received
// so far live in "<target>.part"; the target appears only once verified.
class ModelDownload {
 public:
  struct Source {
    QString Url;       // https only
    QString FileName;  // for diagnostics
    std::int64_t Bytes = 0;
    QString Sha256;  // 64 hexadecimal digits
    bool operator==(const Source&) const = default;
  };
  struct Verified {
    QString Digest;
    std::int64_t Bytes = 0;
  };
  using Progress = std::function<void(std::int64_t)>;

  // Without a client, the download keeps its own, with no overall time limit.
  explicit ModelDownload(QNetworkAccessManager* client = nullptr);
  ~ModelDownload();
  ModelDownload(const ModelDownload&) = delete;
  ModelDownload& operator=(const ModelDownload&) = delete;

  // The default recognition archive.
  static const Source& Parakeet();
  static ChecksumDiagnostics& Diagnostics();

  // A source that is not https or has no well-formed SHA-256 is refused ("source"): a model file
  // is never accepted on its size alone.
  QCoro::Task<> DownloadAsync(Source source, QString target, Progress progress = {}, CancellationToken cancel = {});

  static std::int64_t AlreadyHave(const QString& target);
  // `streamedDigest` is the digest taken while the file was written; without it the file is read.
  static QCoro::Task<Verified> VerifyAsync(Source source, QString partPath, CancellationToken cancel,
                                           std::optional<QString> streamedDigest = std::nullopt);
  static QCoro::Task<QString> Sha256OfAsync(QString path, CancellationToken cancel = {});
  static bool MatchesChecksum(const Source& source, const QString& digest);
  // 64 hexadecimal digits, in either case.
  static bool WellFormedDigest(const QString& digest);
  static void ReportChecksum(const Source& source, std::int64_t receivedBytes, const QString& receivedDigest,
                             int attempt, const QString& note);
  // One transfer into the partial file from `offset`; answers the SHA-256 of the whole partial
  // file, taken while writing (the kept prefix is read once).
  QCoro::Task<QString> FetchAsync(Source source, QString partPath, std::int64_t offset, Progress progress,
                                  CancellationToken cancel);

 private:
  QCoro::Task<Verified> FetchAndVerify(const Source& source, const QString& part, std::int64_t offset,
                                       const Progress& progress, const CancellationToken& cancel);

  std::unique_ptr<QNetworkAccessManager> own_;
  QNetworkAccessManager* client_;
};

// The interface's message key for a failed download or installation.
namespace DownloadFailure {
QString KeyFor(std::exception_ptr failure);
bool IsDiskFull(int errorNumber);
}  // namespace DownloadFailure
