#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Cancellation.h"
#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Web/ScreenshotParts.h"

enum class HuntOutcome { Ok = 0, Failed = 1, Offline = 2, Unauthorized = 3, NotAdmitted = 4 };

// What every bug-hunt operation answers: the value on success, otherwise why not, with the key of
// the message for the user and whether trying later makes sense.
template <class T>
struct HuntResult {
  HuntOutcome Outcome = HuntOutcome::Failed;
  T Value{};
  std::int32_t Status = 0;
  std::optional<QString> Code;
  QString ErrorKey;
  bool RetryLater = false;
  std::optional<std::chrono::seconds> RetryAfter;
  bool Ok() const { return Outcome == HuntOutcome::Ok; }
};

// The bug-hunt board's client: one request per operation to the API host under the purpose
// "hunt", with the account's session and the gate asked again just before sending. No network,
// server, admission or decoding trouble throws: each is a result. Only the caller's own
// cancellation and unexpected failures end a task with an exception.
class HuntClient {
 public:
  using Json = CoreBridge::Json;

  struct Answer {
    HuntOutcome Outcome = HuntOutcome::Failed;
    std::int32_t Status = 0;
    std::optional<Json> Body;
    std::optional<QString> Code;
    std::optional<std::chrono::seconds> RetryAfter;
  };
  // A request body: its media type and its bytes.
  struct Body {
    QByteArray ContentType;
    QByteArray Bytes;
  };
  using BodyMaker = std::function<Body()>;

  // `gate`: whether the hunt may talk to the network at all.
  HuntClient(std::shared_ptr<PelkoHttp> http, std::function<bool()> gate);

  QCoro::Task<HuntResult<CoreBridge::HuntMe>> MeAsync(CancellationToken token);
  QCoro::Task<HuntResult<bool>> SetNicknameAsync(QString nickname, CancellationToken token);
  QCoro::Task<HuntResult<bool>> SetShowOnBoardAsync(bool show, CancellationToken token);
  QCoro::Task<HuntResult<bool>> PatchMeAsync(Json patch, CancellationToken token);
  QCoro::Task<HuntResult<std::vector<CoreBridge::HuntReportSummary>>> ReportsAsync(CancellationToken token);
  QCoro::Task<HuntResult<CoreBridge::HuntReportDetail>> ReportAsync(std::int64_t number, CancellationToken token);
  QCoro::Task<HuntResult<bool>> MarkReadAsync(std::int64_t number, CancellationToken token);
  QCoro::Task<HuntResult<bool>> SendMessageAsync(std::int64_t number, QString body, QList<Screenshot> screenshots,
                                                 CancellationToken token);
  QCoro::Task<HuntResult<bool>> MeTooAsync(std::int64_t number, QString body, QString appVersion, QString osVersion,
                                           QList<Screenshot> screenshots, CancellationToken token);
  QCoro::Task<HuntResult<std::vector<CoreBridge::HuntSimilarReport>>> SimilarAsync(QString query, QString kind,
                                                                                   CancellationToken token);

  QCoro::Task<Answer> RequestAsync(QString endpointName, std::optional<std::int64_t> number, BodyMaker body,
                                   std::optional<QString> query, CancellationToken token);
  template <class T>
  static HuntResult<T> Translate(const Answer& answer, const std::function<T(const Json&)>& read);
  // "body" (when not empty), the extra text fields in order, then the screenshots.
  static Body Multipart(const QString& text, const QList<QPair<QString, QString>>& fields,
                        const QList<Screenshot>& screenshots);
  // The first of "error" and "code" that holds a non-empty text.
  static std::optional<QString> ErrorCode(const std::optional<Json>& body);

 private:
  template <class T>
  QCoro::Task<HuntResult<T>> AskAsync(QString endpointName, std::optional<std::int64_t> number, BodyMaker body,
                                      std::optional<QString> query, std::function<T(const Json&)> read,
                                      CancellationToken token);

  std::shared_ptr<PelkoHttp> http_;
  std::function<bool()> gate_;
};
