/*
 * Keeps the state behind the reports board: the hunter's profile, the report list, the opened
 * report, similar reports and the drafts. Operations that need sign-in and consent pass Gate
 * first, take a token from the current work source, talk to the client, and store an answer only
 * if the session still exists and the token is live. Drop cancels that source and empties the
 * personal state, which cuts off whatever is still on the wire. A generation number tells whether
 * the opened report is still the one a request began with. Changed tells listeners to read the
 * state again.
 */
#include "Reports/ReportsSession.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <stdexcept>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Web/GoogleAccountFlow.h"
#include "Foundation/Unawaited.h"

using CoreBridge::Json;

namespace {

// Holds one of the session's in-flight flags from a successful exchange until the scope ends. A
// session closed while its exchange was on the wire is gone with its flag when the exchange ends.
class InFlightFlag {
 public:
  // exchange returns the old value: the first caller gets 0 and takes the flag, while a second one
  // gets 1 and must turn back.
  InFlightFlag(QObject* session, std::atomic<int>& flag)
      : session_(session), flag_(flag), taken_(flag.exchange(1) == 0) {}
  ~InFlightFlag() {
    // Only the holder lowers the flag; otherwise a refused second call would free it while the
    // first is still sending.
    if (taken_ && session_) flag_.store(0);
  }
  InFlightFlag(const InFlightFlag&) = delete;
  InFlightFlag& operator=(const InFlightFlag&) = delete;
  bool Taken() const { return taken_; }

 private:
  QPointer<QObject> session_;
  std::atomic<int>& flag_;
  bool taken_;
};

// The same images in the same order: the very same bytes, not equal ones.
bool SameScreenshots(const QList<Screenshot>& left, const QList<Screenshot>& right) {
  if (left.size() != right.size()) return false;
  for (qsizetype i = 0; i < left.size(); ++i) {
    // Comparing addresses is cheap and errs towards a difference: an equal image loaded again
    // counts as changed, which merely keeps the reply draft.
    if (left[i].Data.constData() != right[i].Data.constData() || left[i].MimeType != right[i].MimeType) return false;
  }
  return true;
}

bool BlankText(const QString& text) { return text.trimmed().isEmpty(); }

std::chrono::milliseconds SimilarDebounce() {
  // Asked of the core once, at first use, and kept for the life of the process.
  static const std::chrono::milliseconds debounce(CoreBridge::HuntConstant("similarDebounceMilliseconds"));
  return debounce;
}

Json DraftScreenshotList(const QList<Screenshot>& screenshots) {
  Json list = Json::array();
  for (const Screenshot& shot : screenshots) {
    // Only the size and type are listed; the image bytes travel separately, as an argument of the
    // send function.
    list.push_back({{"bytes", shot.Data.size()}, {"type", shot.MimeType.toStdString()}});
  }
  return list;
}

}  // namespace

QString NewReportDraft::DefaultCategory() {
  // Worked out once. A missing, empty or malformed category list falls back to a fixed name, so a
  // draft has a category in either case.
  static const QString category = [] {
    const Json constants = CoreBridge::BugReportConstants();
    const auto categories = constants.find("categories");
    if (categories == constants.end() || !categories->is_array() || categories->empty() ||
        !categories->front().is_string()) {
      return QStringLiteral("broken");
    }
    return QString::fromStdString(categories->front().get<std::string>());
  }();
  return category;
}

// Text of nothing but spaces counts as empty, and the category is left out, since it has a value
// even in an untouched draft.
bool NewReportDraft::IsEmpty() const { return BlankText(Context) && BlankText(Problem) && BlankText(Expected) && Screenshots.isEmpty(); }

void NewReportDraft::Clear() { *this = NewReportDraft{}; }

ReportsSession::Outcome ReportsSession::Outcome::Success() {
  Outcome outcome;
  outcome.Ok = true;
  return outcome;
}

ReportsSession::Outcome ReportsSession::Outcome::Failure(std::optional<QString> key, Json args, bool retryLater,
                                                         std::optional<std::chrono::seconds> retryAfter) {
  Outcome outcome;
  outcome.MessageKey = std::move(key);
  outcome.MessageArgs = std::move(args);
  outcome.RetryLater = retryLater;
  outcome.RetryAfter = retryAfter;
  return outcome;
}

ReportsSession::Outcome ReportsSession::Outcome::Of(const CoreBridge::HuntCheck& check) {
  // A check without arguments gives an empty object, so Formatted leaves the message unchanged.
  return Failure(check.MessageKey, check.MessageArgs.value_or(Json::object()));
}

ReportsSession::ReportsSession(std::shared_ptr<HuntClient> client, std::shared_ptr<HuntStateStore> store,
                               std::function<bool()> hasConsent, std::function<bool()> isSignedIn,
                               std::function<std::int64_t()> nowSeconds,
                               std::function<std::pair<QString, QString>()> versions, SendReport sendReport,
                               Delay delay)
    : client_(std::move(client)),
      store_(std::move(store)),
      hasConsent_(std::move(hasConsent)),
      isSignedIn_(std::move(isSignedIn)),
      nowSeconds_(std::move(nowSeconds)),
      versions_(std::move(versions)),
      sendReport_(std::move(sendReport)),
      delay_(delay ? std::move(delay) : Delay(&GoogleAccountFlow::TimedWait)),
      work_(std::make_unique<CancellationSource>()) {
  // The members are checked, not the parameters, which have been moved from by now. sendReport may
  // be empty; only SendNewReportAsync needs it and throws without it. The check must come before
  // StateFromAccess, which calls two of these functions.
  if (!client_ || !store_ || !hasConsent_ || !isSignedIn_ || !nowSeconds_ || !versions_) {
    throw std::invalid_argument("ReportsSession: a collaborator is missing");
  }
  state_ = StateFromAccess();
}

ReportsSession::~ReportsSession() { Dispose(); }

ReportsSession::BoardState ReportsSession::StateFromAccess() const {
  if (!isSignedIn_()) return BoardState::SignedOut;
  return hasConsent_() ? BoardState::Loading : BoardState::NeedsConsent;
}

QString ReportsSession::ReplyMode() const { return opened_ ? opened_->Summary.ReplyMode : QString(); }

// Returns a default token once Dispose has removed the source. Callers fetch the token once and
// keep it across their awaits, because after a Drop a new call would give the token of the next
// source and hide the cancellation.
CancellationToken ReportsSession::WorkToken() {
  std::lock_guard guard(workLock_);
  return work_ ? work_->Token() : CancellationToken();
}

std::optional<CoreBridge::HuntMenuState> ReportsSession::MenuState() {
  const bool signedIn = isSignedIn_();
  const bool consent = hasConsent_();
  // A loaded profile is fresher than the store's memory, but it counts only while both sign-in and
  // consent hold.
  if (me_ && signedIn && consent) return me_->MenuState;
  return store_->MenuState(signedIn, consent);
}

// More than a test: when access is missing it drops the session's data, sets the matching state
// and emits Changed. A caller that gets false must stop. Personal data in the store is cleared
// only on sign-out, not when just consent is missing.
bool ReportsSession::Gate() {
  const bool signedIn = isSignedIn_();
  if (signedIn && hasConsent_()) return true;
  Drop(!signedIn);
  state_ = signedIn ? BoardState::NeedsConsent : BoardState::SignedOut;
  Q_EMIT Changed();
  return false;
}

ReportsSession::Outcome ReportsSession::Blocked() const {
  // Called after Gate has refused, so a signed-in user can be short only of consent.
  const QString key = isSignedIn_() ? QStringLiteral("bugReport.error.noConsent") : QStringLiteral("hunt.error.unauthorized");
  return Outcome::Failure(key);
}

// Both drafts are lost whatever clearPersonal says; the flag decides only about the store.
void ReportsSession::Drop(bool clearPersonal) {
  {
    std::lock_guard guard(workLock_);
    if (work_) work_->Cancel();
    // A cancelled source cannot serve new work, so a fresh one takes its place under the same
    // lock.
    work_ = std::make_unique<CancellationSource>();
  }
  // Makes replies to earlier open requests stale, even where no report was open yet.
  ++openGeneration_;
  if (clearPersonal) store_->ClearPersonal();
  lastSentNumber_.reset();
  me_.reset();
  opened_.reset();
  reports_.clear();
  similar_.clear();
  ClearReplyDraft();
  Draft.Clear();
}

void ReportsSession::Settle() {
  // Unverified needs a profile that says so; without a profile the board counts as ready.
  state_ = !me_ || me_->EmailVerified ? BoardState::Ready : BoardState::Unverified;
  errorKey_.clear();
  retryLater_ = false;
  retryAfter_.reset();
  Q_EMIT Changed();
}

// Lost sign-in or admission drops the data and changes the state whatever replace says. For other
// failures, replace false keeps a loaded board on screen and only records the error; the Failed
// state is then used only when there is no profile to show. The error fields survive, because Drop
// does not touch them.
void ReportsSession::FailWith(HuntOutcome outcome, const QString& key, bool retryLater,
                              std::optional<std::chrono::seconds> retryAfter, bool replace) {
  errorKey_ = key;
  retryLater_ = retryLater;
  retryAfter_ = retryAfter;
  if (outcome == HuntOutcome::Unauthorized) {
    Drop(true);
    state_ = BoardState::SignedOut;
  } else if (outcome == HuntOutcome::NotAdmitted) {
    Drop(false);
    state_ = BoardState::NeedsConsent;
  } else if (replace || !me_) {
    state_ = BoardState::Failed;
  }
  Q_EMIT Changed();
}

QCoro::Task<void> ReportsSession::RefreshAsync(QString reason) {
  if (!Gate()) co_return;
  const std::int64_t now = nowSeconds_();
  std::optional<std::int64_t> last = store_->LastFetchSeconds();
  // A last fetch in the future means the clock was set back. With last 2000 and now 1500 it is
  // treated as no fetch at all, so the refresh is not held up until the clock catches up.
  if (last && *last > now) last.reset();
  if (!CoreBridge::HuntShouldFetch(reason, now, last, isSignedIn_(), hasConsent_())) co_return;
  const CancellationToken token = WorkToken();
  // Loading is shown only for a first load; later refreshes leave the present board in view.
  if (!me_) {
    state_ = BoardState::Loading;
    Q_EMIT Changed();
  }
  try {
    co_await LoadAsync(token);
  } catch (const OperationCanceledException&) {
    // Cancellation through our own token is an expected end; one from elsewhere goes on to the
    // caller. The token is a local copy, so it can be asked even if the session has gone.
    if (!token.IsCancellationRequested()) throw;
  }
}

// Reads the profile first, then the list, and settles only when both succeed. False means failed,
// cancelled or the session gone. The QPointer is tested after each await before a member is
// touched.
QCoro::Task<bool> ReportsSession::LoadAsync(CancellationToken token) {
  QPointer<ReportsSession> self(this);
  const auto me = co_await ReadMeAsync(token);
  if (!self || token.IsCancellationRequested()) co_return false;
  if (!me.Ok()) {
    Fail(me, true);
    co_return false;
  }
  auto reports = co_await client_->ReportsAsync(token);
  if (!self || token.IsCancellationRequested()) co_return false;
  if (!reports.Ok()) {
    Fail(reports, true);
    co_return false;
  }
  reports_ = std::move(reports.Value);
  Settle();
  co_return true;
}

QCoro::Task<HuntResult<CoreBridge::HuntMe>> ReportsSession::ReadMeAsync(CancellationToken token) {
  QPointer<ReportsSession> self(this);
  const std::uint64_t requested = ++meRequested_;
  // The local copy keeps the client alive through the await even if the session is destroyed
  // meanwhile.
  std::shared_ptr<HuntClient> client = client_;
  auto result = co_await client->MeAsync(token);
  // Answers may arrive out of order. If requests 1 and 2 are out and 2 answers first, meApplied_
  // becomes 2 and the late answer 1 is not applied. The caller still gets its own result either
  // way.
  if (self && !token.IsCancellationRequested() && result.Ok() && requested > meApplied_) {
    meApplied_ = requested;
    me_ = result.Value;
    store_->Remember(result.Value, nowSeconds_());
  }
  co_return result;
}

QCoro::Task<bool> ReportsSession::OpenAsync(std::int64_t number) {
  if (!Gate()) co_return false;
  QPointer<ReportsSession> self(this);
  const CancellationToken token = WorkToken();
  // Each open takes a new number, so when the user moves on to another report the slower answer
  // for the first is discarded.
  const std::uint64_t generation = ++openGeneration_;
  // Reopening the same report keeps its present content and the reply being written; another
  // number clears both, so a reply cannot end up under the wrong report.
  if (!opened_ || opened_->Number() != number) {
    opened_.reset();
    ClearReplyDraft();
  }
  std::shared_ptr<HuntClient> client = client_;
  try {
    auto report = co_await client->ReportAsync(number, token);
    if (!self || token.IsCancellationRequested() || openGeneration_ != generation) co_return false;
    if (!report.Ok()) {
      Fail(report, false);
      co_return false;
    }
    opened_ = std::make_shared<const CoreBridge::HuntReportDetail>(std::move(report.Value));
    errorKey_.clear();
    // The report is shown before it is marked read, so a slow or failed mark does not hold it
    // back.
    Q_EMIT Changed();
    const auto read = co_await client->MarkReadAsync(number, token);
    if (!self) co_return false;
    if (!token.IsCancellationRequested() && read.Ok()) {
      MarkReadLocally(number, generation);
      // The profile is read again after a successful mark, so that it reflects the report now
      // being read.
      const auto me = co_await ReadMeAsync(token);
      if (!self) co_return false;
      if (!token.IsCancellationRequested() && me.Ok()) Q_EMIT Changed();
    }
    // A failed mark-read still counts as opened; a Drop, a close or a newer open does not.
    co_return !token.IsCancellationRequested() && openGeneration_ == generation;
  } catch (const OperationCanceledException&) {
    if (!token.IsCancellationRequested()) throw;
  }
  co_return false;
}

void ReportsSession::MarkReadLocally(std::int64_t number, std::uint64_t generation) {
  if (generation != openGeneration_ || !opened_ || !opened_->Summary.Unread) return;
  // The opened report is shared as const, so a changed copy replaces it and those holding the old
  // pointer see no change under them.
  auto copy = std::make_shared<CoreBridge::HuntReportDetail>(*opened_);
  copy->Summary.Unread = false;
  opened_ = std::move(copy);
  std::vector<CoreBridge::HuntReportSummary> reports = reports_;
  for (auto& summary : reports) {
    if (summary.Number == number) summary.Unread = false;
  }
  reports_ = std::move(reports);
  Q_EMIT Changed();
}

void ReportsSession::CloseReport() {
  // Raised even with nothing open, because an open may still be on the wire and must not bring its
  // report up after the close.
  ++openGeneration_;
  if (!opened_) return;
  opened_.reset();
  ClearReplyDraft();
  Q_EMIT Changed();
}

// Refreshes the opened report and then the list after a reply. The generation is compared before
// the request, to spare a useless one, and after it, because the user may have closed the report
// meanwhile. The list is fetched in either case. A failed read keeps the old data without
// reporting an error, since the reply itself has gone out.
QCoro::Task<void> ReportsSession::ReloadOpenedAsync(std::int64_t number, std::uint64_t generation,
                                                    CancellationToken token) {
  QPointer<ReportsSession> self(this);
  std::shared_ptr<HuntClient> client = client_;
  if (generation == openGeneration_) {
    auto report = co_await client->ReportAsync(number, token);
    if (!self || token.IsCancellationRequested()) co_return;
    if (report.Ok() && generation == openGeneration_) {
      opened_ = std::make_shared<const CoreBridge::HuntReportDetail>(std::move(report.Value));
    }
  }
  auto reports = co_await client->ReportsAsync(token);
  if (!self || token.IsCancellationRequested()) co_return;
  if (reports.Ok()) reports_ = std::move(reports.Value);
  Q_EMIT Changed();
}

void ReportsSession::ClearReplyDraft() {
  ReplyText.clear();
  ReplyScreenshots.clear();
}

QCoro::Task<ReportsSession::Outcome> ReportsSession::SendReplyAsync() {
  // Taken before the first await and held by the coroutine until it ends, so a second press during
  // a send ends silently.
  const InFlightFlag flight(this, replying_);
  if (!flight.Taken()) co_return Outcome::Silent();
  if (!Gate()) co_return Blocked();
  if (!opened_) co_return Outcome::Silent();
  QPointer<ReportsSession> self(this);
  // Snapshots of the text, images and number: the user can go on typing or open another report
  // while the reply is on the wire.
  const QString body = ReplyText;
  const QList<Screenshot> screenshots = ReplyScreenshots;
  const std::int64_t number = opened_->Number();
  const CoreBridge::HuntCheck check =
      CoreBridge::HuntMessageCheck(QStringLiteral("message"), body, static_cast<std::int32_t>(screenshots.size()), {}, {});
  if (!check.Ok) co_return Outcome::Of(check);
  const CancellationToken token = WorkToken();
  const std::uint64_t generation = openGeneration_;
  std::shared_ptr<HuntClient> client = client_;
  auto sent = co_await client->SendMessageAsync(number, check.Text, screenshots, token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  if (!sent.Ok()) {
    // If the user has left that report, an ordinary error no longer concerns the view; lost access
    // does, because it changes the whole board. The caller gets the failure in both cases.
    if (generation == openGeneration_ || sent.Outcome == HuntOutcome::Unauthorized ||
        sent.Outcome == HuntOutcome::NotAdmitted) {
      Fail(sent, false);
    }
    co_return Outcome::Of(sent);
  }
  // Clears only the draft that was sent. If "Thanks" went out and the box now reads "Thanks, and",
  // the longer text stays.
  if (generation == openGeneration_ && ReplyText == body && SameScreenshots(ReplyScreenshots, screenshots)) ClearReplyDraft();
  co_await ReloadOpenedAsync(number, generation, token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  co_return Outcome::Success();
}

QCoro::Task<ReportsSession::Outcome> ReportsSession::MeTooAsync(std::int64_t number, QString text,
                                                               QList<Screenshot> screenshots) {
  const InFlightFlag flight(this, meToo_);
  if (!flight.Taken()) co_return Outcome::Silent();
  if (!Gate()) co_return Blocked();
  QPointer<ReportsSession> self(this);
  const auto [appVersion, osVersion] = versions_();
  const CoreBridge::HuntCheck check = CoreBridge::HuntMessageCheck(
      QStringLiteral("meToo"), text, static_cast<std::int32_t>(screenshots.size()), appVersion, osVersion);
  if (!check.Ok) co_return Outcome::Of(check);
  const CancellationToken token = WorkToken();
  std::shared_ptr<HuntClient> client = client_;
  // Versions come from the check where it returned them; an empty one falls back to the value
  // passed in.
  auto sent = co_await client->MeTooAsync(number, check.Text, check.AppVersion.isEmpty() ? appVersion : check.AppVersion,
                                          check.OsVersion.isEmpty() ? osVersion : check.OsVersion, screenshots, token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  if (!sent.Ok()) {
    Fail(sent, false);
    co_return Outcome::Of(sent);
  }
  co_return Outcome::Success();
}

QCoro::Task<ReportsSession::Outcome> ReportsSession::SetNicknameAsync(QString nickname) {
  if (!Gate()) co_return Blocked();
  const CoreBridge::HuntCheck check = CoreBridge::HuntNickname(nickname);
  if (!check.Ok) co_return Outcome::Of(check);
  std::shared_ptr<HuntClient> client = client_;
  const QString normalised = check.Text;
  // The change captures the client and the checked text by value, not the session, so it depends
  // on neither `this` nor the text as typed.
  const ProfileChange change = [client, normalised](CancellationToken token) {
    return client->SetNicknameAsync(normalised, token);
  };
  co_return co_await ChangeProfileAsync(change);
}

QCoro::Task<ReportsSession::Outcome> ReportsSession::SetShowOnBoardAsync(bool show) {
  if (!Gate()) co_return Blocked();
  std::shared_ptr<HuntClient> client = client_;
  const ProfileChange change = [client, show](CancellationToken token) {
    return client->SetShowOnBoardAsync(show, token);
  };
  co_return co_await ChangeProfileAsync(change);
}

// Runs one profile change and then reads the profile back, so the board shows what the server
// holds. If only that second read fails, the change still counts as a success and the old profile
// stays until a later read.
QCoro::Task<ReportsSession::Outcome> ReportsSession::ChangeProfileAsync(ProfileChange change) {
  QPointer<ReportsSession> self(this);
  const CancellationToken token = WorkToken();
  const auto changed = co_await change(token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  if (!changed.Ok()) {
    Fail(changed, false);
    co_return Outcome::Of(changed);
  }
  const auto me = co_await ReadMeAsync(token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  if (me.Ok()) Settle();
  co_return Outcome::Success();
}

void ReportsSession::ClearSimilar() {
  if (similar_.empty()) return;
  similar_.clear();
  Q_EMIT Changed();
}

QCoro::Task<void> ReportsSession::SearchSimilarAsync(QString text, QString kind) {
  // Each new text cancels the previous search, including one still in its waiting time, and
  // removes its results at once.
  if (similarSource_) {
    similarSource_->Cancel();
    similarSource_.reset();
  }
  ClearSimilar();
  // Access is tested without Gate, so typing alone does not drop the session's data or drafts.
  if (!isSignedIn_() || !hasConsent_()) co_return;
  const auto [query, ask] = CoreBridge::HuntSimilarQuery(text);
  if (!ask || !isSignedIn_() || !hasConsent_()) {
    ClearSimilar();
    co_return;
  }
  similarSource_ = std::make_shared<CancellationSource>(WorkToken());
  co_await RunSimilarAsync(query, kind, similarSource_);
}

QCoro::Task<void> ReportsSession::RunSimilarAsync(QString query, QString kind,
                                                  std::shared_ptr<CancellationSource> source) {
  QPointer<ReportsSession> self(this);
  const CancellationToken token = source->Token();
  const Delay delay = delay_;
  try {
    // Waiting before the request means quick typing costs one search: each key cancels the wait
    // before it, and only the last text reaches the client.
    co_await delay(SimilarDebounce(), token);
  } catch (const OperationCanceledException&) {
    co_return;
  }
  if (!self || token.IsCancellationRequested() || !hasConsent_() || !isSignedIn_()) co_return;
  std::shared_ptr<HuntClient> client = client_;
  auto found = co_await client->SimilarAsync(query, kind, token);
  // Access is tested again after the request, as it may have ended meanwhile; results must not
  // appear on a board already emptied.
  if (!self || token.IsCancellationRequested() || !hasConsent_() || !isSignedIn_()) co_return;
  // A failed search simply shows no similar reports; the suggestions are an aid and raise no
  // error.
  similar_ = found.Ok() ? std::move(found.Value) : std::vector<CoreBridge::HuntSimilarReport>{};
  Q_EMIT Changed();
}

Json ReportsSession::NewReportRequest(std::int64_t sentAtMilliseconds, const std::optional<Json>& components) {
  const auto [appVersion, osVersion] = versions_();
  Json request{{"mode", "bug"},
               {"category", Draft.Category.toStdString()},
               {"context", Draft.Context.toStdString()},
               {"problemDescription", Draft.Problem.toStdString()},
               {"expected", Draft.Expected.toStdString()},
               {"appVersion", appVersion.toStdString()},
               {"osVersion", osVersion.toStdString()},
               {"sentAt", sentAtMilliseconds},
               {"screenshots", DraftScreenshotList(Draft.Screenshots)}};
  if (components) request["components"] = *components;
  return request;
}

Json ReportsSession::PrepareNewReport(const std::optional<Json>& components) {
  return CoreBridge::BugReportJson(NewReportRequest(QDateTime::currentMSecsSinceEpoch(), components));
}

QCoro::Task<ReportsSession::Outcome> ReportsSession::SendNewReportAsync(std::optional<Json> components, bool reload) {
  const InFlightFlag flight(this, sendingNew_);
  if (!flight.Taken()) co_return Outcome::Silent();
  // Thrown for a session built without a send function, before the draft or the state is touched.
  if (!sendReport_) throw std::logic_error("раздел без отправки отчёта");
  if (!Gate()) co_return Blocked();
  Json answer;
  try {
    answer = PrepareNewReport(components);
  } catch (const CoreRefusedException&) {
    co_return Outcome::Failure(QStringLiteral("bugReport.error.rejected"));
  }
  // The core can refuse the draft in its answer instead of throwing. The refusal's key and
  // arguments are passed on where they have the expected type; without a key the outcome carries
  // no message.
  if (const auto refusal = answer.find("refusal"); refusal != answer.end() && !refusal->is_null()) {
    Outcome refused = Outcome::Failure(std::nullopt);
    if (const auto key = answer.find("messageKey"); key != answer.end() && key->is_string()) {
      refused.MessageKey = QString::fromStdString(key->get<std::string>());
    }
    if (const auto args = answer.find("messageArgs"); args != answer.end() && args->is_object()) refused.MessageArgs = *args;
    co_return refused;
  }
  QPointer<ReportsSession> self(this);
  const CancellationToken token = WorkToken();
  const SendReport send = sendReport_;
  const QString json = QString::fromStdString(answer.value("json", std::string()));
  const BugReportSender::Result result = co_await send(json, Draft.Screenshots, token);
  if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  if (result.SessionEnded()) co_return Outcome::Failure(QStringLiteral("hunt.error.unauthorized"));
  // A failed send returns before the draft is cleared, so the user can try again, after RetryAfter
  // if one was given.
  if (!result.Sent()) {
    co_return Outcome::Failure(result.MessageKey, Json::object(), false, result.RetryAfter);
  }
  lastSentNumber_ = result.HuntNumber;
  Draft.Clear();
  if (reload) {
    // The result of the reload is ignored: the report has already been sent, and a list that
    // failed to load does not undo that.
    co_await LoadAsync(token);
    if (!self || token.IsCancellationRequested()) co_return Outcome::Silent();
  }
  Outcome sent = Outcome::Success();
  // The number is taken from the send result, not from lastSentNumber_, which a Drop resets.
  sent.HuntNumber = result.HuntNumber;
  co_return sent;
}

void ReportsSession::ConsentChanged(bool consent) {
  if (consent) {
    Unawaited::Run(RefreshAsync(QStringLiteral("sectionOpened")));
    return;
  }
  // The refusal does the work here: Gate drops the data and changes the state. It asks hasConsent_
  // and not the argument, so the stored consent must already be withdrawn when this is called.
  Gate();
}

void ReportsSession::AccountChanged() {
  // Comes first, so nothing of the previous account, its drafts included, remains when Changed is
  // emitted.
  Drop(true);
  state_ = StateFromAccess();
  Q_EMIT Changed();
  if (state_ == BoardState::Loading) {
    Unawaited::Run(RefreshAsync(QStringLiteral("sectionOpened")));
  }
}

// Unlike Drop, leaves the cancelled source in place, so tokens taken afterwards are cancelled too
// until a Drop replaces it.
void ReportsSession::CancelWork() {
  std::lock_guard guard(workLock_);
  if (work_) work_->Cancel();
}

// Can run twice, as the destructor calls it again: both sources are tested and then reset.
// Coroutines still waiting hold their own token copies and see the cancellation there.
void ReportsSession::Dispose() {
  {
    std::lock_guard guard(workLock_);
    if (work_) work_->Cancel();
    work_.reset();
  }
  if (similarSource_) {
    similarSource_->Cancel();
    similarSource_.reset();
  }
}
