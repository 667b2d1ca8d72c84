#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Web/InstallProof.h"
#include "Web/MultipartBody.h"
#include "Web/ScreenshotParts.h"

// Sends one new report to the maker: a signed multipart POST to the core's "bugReport" endpoint.
// Everything expected on the way (no consent, no key, no network, the server's answer) comes back
// as a result whose message key the forms show; only the caller's cancellation, a report the core
// will not bind and more screenshots than part names end the task with an exception.
class BugReportSender {
 public:
  // The one audio file a report may carry.
  struct Attachment {
    QByteArray Data;
    QString FileName;
    QString MimeType;
    bool operator==(const Attachment&) const = default;
  };

  struct Result {
    QString Outcome;
    std::optional<QString> MessageKey;
    std::optional<std::int64_t> HuntNumber;
    std::optional<std::chrono::seconds> RetryAfter;
    bool operator==(const Result&) const = default;

    bool Sent() const { return Outcome == QStringLiteral("sent"); }
    // The service answered 401: the account's session has ended.
    bool SessionEnded() const { return Outcome == QStringLiteral("unauthorized"); }
    // One of the sender's own outcomes: "noConsent", "noKey" or "offline".
    static Result Of(const QString& outcome);
  };

  // The nonce and the binding lines in, a proof out; none when no proof can be made.
  using Signer = std::function<std::optional<InstallProof>(const QString& nonce, const QStringList& binding)>;

  BugReportSender(std::shared_ptr<PelkoHttp> http, std::function<bool()> consent, Signer signer = {});

  QCoro::Task<Result> SendAsync(QString report, std::optional<Attachment> audio, CancellationToken cancellation);
  QCoro::Task<Result> SendAsync(QString report, std::optional<Attachment> audio, QList<Screenshot> screenshots,
                                CancellationToken cancellation);

  // The install proof for "bug-report" over the binding lines, with the program's install key.
  static std::optional<InstallProof> Sign(const QString& nonce, const QStringList& binding);
  // The report's digest and the audio's (empty without audio).
  static QStringList Binding(const QByteArray& reportBytes, const std::optional<QByteArray>& audioBytes);
  // The lines the proof signs, as the core answers them.
  static QStringList Binding(const QString& nonce, const QByteArray& reportBytes,
                             const std::optional<QByteArray>& audioBytes, const QList<Screenshot>& screenshots);
  static MultipartBody Multipart(const QByteArray& reportBytes, const InstallProof& proof,
                                 const std::optional<Attachment>& audio, const QList<Screenshot>& screenshots);

 private:
  QCoro::Task<Result> PostAsync(MultipartBody body, CancellationToken cancellation);

  std::shared_ptr<PelkoHttp> http_;
  std::function<bool()> consent_;
  Signer signer_;
};
