#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Foundation/Cancellation.h"
#include "Foundation/CoreBridge/BugHunt.h"
#include "Web/BugReportSender.h"
#include "Web/HuntClient.h"
#include "Web/HuntStateStore.h"
#include "Web/ScreenshotParts.h"

// The new bug report being written.
struct NewReportDraft {
  QString Category = DefaultCategory();
  QString Context;
  QString Problem;
  QString Expected;
  QList<Screenshot> Screenshots;

  // No text but white space and no screenshots; the category does not count.
  bool IsEmpty() const;
  void Clear();
  // The core's first report category, read once per process; "broken" when it names none.
  static QString DefaultCategory();
};

// The model of the reports board and of a bug report form: the hunter's state, the user's reports,
// the open report with its reply, the similar reports of a draft and the draft itself. It owns no
// window; every change is told through `Changed`. Network work goes through the hunt client and,
// for a new report, the given sending function. UI thread, except `CancelWork`.
class ReportsSession : public QObject {
  Q_OBJECT
 public:
  enum class BoardState : std::int32_t { SignedOut = 0, NeedsConsent = 1, Loading = 2, Ready = 3, Unverified = 4, Failed = 5 };

  // The result of every user action of the board.
  struct Outcome {
    bool Ok = false;
    std::optional<QString> MessageKey;
    std::optional<CoreBridge::Json> MessageArgs;
    bool RetryLater = false;
    std::optional<std::chrono::seconds> RetryAfter;
    std::optional<std::int64_t> HuntNumber;
    bool operator==(const Outcome&) const = default;

    static Outcome Success();
    static Outcome Silent() { return {}; }
    // Not ok, with the message and its arguments (an empty object when none).
    static Outcome Failure(std::optional<QString> key, CoreBridge::Json args = CoreBridge::Json::object(),
                           bool retryLater = false, std::optional<std::chrono::seconds> retryAfter = std::nullopt);
    static Outcome Of(const CoreBridge::HuntCheck& check);
    template <class T>
    static Outcome Of(const HuntResult<T>& result) {
      return Failure(result.ErrorKey, CoreBridge::Json::object(), result.RetryLater, result.RetryAfter);
    }
  };

  using SendReport =
      std::function<QCoro::Task<BugReportSender::Result>(QString json, QList<Screenshot> screenshots, CancellationToken)>;
  using Delay = std::function<QCoro::Task<void>(std::chrono::milliseconds, CancellationToken)>;

  ReportsSession(std::shared_ptr<HuntClient> client, std::shared_ptr<HuntStateStore> store,
                 std::function<bool()> hasConsent, std::function<bool()> isSignedIn,
                 std::function<std::int64_t()> nowSeconds, std::function<std::pair<QString, QString>()> versions,
                 SendReport sendReport = {}, Delay delay = {});
  ~ReportsSession() override;

  BoardState State() const { return state_; }
  const std::optional<CoreBridge::HuntMe>& Me() const { return me_; }
  const std::vector<CoreBridge::HuntReportSummary>& Reports() const { return reports_; }
  const std::shared_ptr<const CoreBridge::HuntReportDetail>& Opened() const { return opened_; }
  const std::vector<CoreBridge::HuntSimilarReport>& Similar() const { return similar_; }
  const QString& ErrorKey() const { return errorKey_; }
  bool RetryLater() const { return retryLater_; }
  std::optional<std::chrono::seconds> RetryAfter() const { return retryAfter_; }
  std::optional<std::int64_t> LastSentNumber() const { return lastSentNumber_; }

  QString ReplyText;
  QList<Screenshot> ReplyScreenshots;
  NewReportDraft Draft;

  bool HasConsent() const { return hasConsent_(); }
  // The program's version and the operating system's, as a report carries them.
  std::pair<QString, QString> Versions() const { return versions_(); }
  QString ReplyMode() const;
  CancellationToken WorkToken();
  std::optional<CoreBridge::HuntMenuState> MenuState();

  QCoro::Task<void> RefreshAsync(QString reason);
  QCoro::Task<bool> LoadAsync(CancellationToken token);
  QCoro::Task<HuntResult<CoreBridge::HuntMe>> ReadMeAsync(CancellationToken token);
  QCoro::Task<bool> OpenAsync(std::int64_t number);
  QCoro::Task<void> ReloadOpenedAsync(std::int64_t number, std::uint64_t generation, CancellationToken token);
  void CloseReport();
  void MarkReadLocally(std::int64_t number, std::uint64_t generation);
  QCoro::Task<Outcome> SendReplyAsync();
  void ClearReplyDraft();
  QCoro::Task<Outcome> MeTooAsync(std::int64_t number, QString text, QList<Screenshot> screenshots);
  QCoro::Task<Outcome> SetNicknameAsync(QString nickname);
  QCoro::Task<Outcome> SetShowOnBoardAsync(bool show);
  QCoro::Task<void> SearchSimilarAsync(QString text, QString kind);
  CoreBridge::Json PrepareNewReport(const std::optional<CoreBridge::Json>& components);
  CoreBridge::Json NewReportRequest(std::int64_t sentAtMilliseconds, const std::optional<CoreBridge::Json>& components);
  QCoro::Task<Outcome> SendNewReportAsync(std::optional<CoreBridge::Json> components, bool reload);

  void ConsentChanged(bool consent);
  void AccountChanged();
  // Any thread.
  void CancelWork();
  bool Gate();
  Outcome Blocked() const;
  void Drop(bool clearPersonal);
  void Settle();
  template <class T>
  void Fail(const HuntResult<T>& result, bool replace) {
    FailWith(result.Outcome, result.ErrorKey, result.RetryLater, result.RetryAfter, replace);
  }
  void Dispose();

 Q_SIGNALS:
  void Changed();

 private:
  using ProfileChange = std::function<QCoro::Task<HuntResult<bool>>(CancellationToken)>;

  QCoro::Task<Outcome> ChangeProfileAsync(ProfileChange change);
  QCoro::Task<void> RunSimilarAsync(QString query, QString kind, std::shared_ptr<CancellationSource> source);
  void ClearSimilar();
  void FailWith(HuntOutcome outcome, const QString& key, bool retryLater, std::optional<std::chrono::seconds> retryAfter,
                bool replace);
  BoardState StateFromAccess() const;

  std::shared_ptr<HuntClient> client_;
  std::shared_ptr<HuntStateStore> store_;
  std::function<bool()> hasConsent_;
  std::function<bool()> isSignedIn_;
  std::function<std::int64_t()> nowSeconds_;
  std::function<std::pair<QString, QString>()> versions_;
  SendReport sendReport_;
  Delay delay_;

  BoardState state_;
  std::optional<CoreBridge::HuntMe> me_;
  std::vector<CoreBridge::HuntReportSummary> reports_;
  std::shared_ptr<const CoreBridge::HuntReportDetail> opened_;
  std::vector<CoreBridge::HuntSimilarReport> similar_;
  QString errorKey_;
  bool retryLater_ = false;
  std::optional<std::chrono::seconds> retryAfter_;
  std::optional<std::int64_t> lastSentNumber_;
  std::uint64_t openGeneration_ = 0;
  std::uint64_t meRequested_ = 0;
  std::uint64_t meApplied_ = 0;

  std::mutex workLock_;
  std::unique_ptr<CancellationSource> work_;
  std::shared_ptr<CancellationSource> similarSource_;
  std::atomic<int> replying_{0};
  std::atomic<int> meToo_{0};
  std::atomic<int> sendingNew_{0};
};
