#include "Reports/BugReportFormModel.h"

#include <QtCore/QPointer>

#include <algorithm>

#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"

using CoreBridge::Json;
using SessionOutcome = ReportsSession::Outcome;

namespace {

QString CategoryText(const Json& option, const char* key) {
  const auto found = option.find(key);
  if (found == option.end() || !found->is_string()) {
    throw CoreRefusedException::MissingField(QStringLiteral("pelko_hunt_constants"), QString::fromLatin1(key), {});
  }
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

BugReportFormModel::BugReportFormModel(ReportsSession& session, bool consent, bool signedIn)
    : session_(session), consent_(consent), signedIn_(signedIn) {
  changed_ = connect(&session_, &ReportsSession::Changed, this, &BugReportFormModel::Changed);
}

BugReportFormModel::~BugReportFormModel() { Dispose(); }

const std::vector<BugReportFormModel::Category>& BugReportFormModel::Categories() {
  static const std::vector<Category> categories = [] {
    std::vector<Category> read;
    const Json constants = CoreBridge::HuntConstants();
    const auto options = constants.find("categoryOptions");
    if (options == constants.end() || !options->is_array()) return read;
    for (const Json& option : *options) {
      Category category{CategoryText(option, "id"), CategoryText(option, "labelKey"), CategoryText(option, "contextKey"),
                        CategoryText(option, "problemKey"), std::nullopt};
      if (const auto expected = option.find("expectedKey"); expected != option.end() && expected->is_string()) {
        category.ExpectedKey = QString::fromStdString(expected->get<std::string>());
      }
      read.push_back(std::move(category));
    }
    return read;
  }();
  return categories;
}

bool BugReportFormModel::CanEdit() const {
  return !disposed_ && consent_ && signedIn_ && !busy_ && (!outcome_ || !outcome_->Ok);
}

const BugReportFormModel::Category& BugReportFormModel::SelectedCategory() const {
  for (const Category& category : Categories()) {
    if (category.Id == session_.Draft.Category) return category;
  }
  return Categories().front();
}

void BugReportFormModel::UpdateAccess(bool consent, bool signedIn, bool force) {
  if (disposed_ || (!force && consent == consent_ && signedIn == signedIn_)) return;
  consent_ = consent;
  signedIn_ = signedIn;
  if (force || !consent || !signedIn) {
    ++generation_;
    busy_ = false;
    outcome_.reset();
    acceptedByMeToo_ = false;
    session_.Drop(false);
  }
  Q_EMIT Changed();
}

void BugReportFormModel::SelectCategory(const QString& id) {
  if (!CanEdit() || id == session_.Draft.Category) return;
  for (const Category& category : Categories()) {
    if (category.Id != id) continue;
    session_.Draft.Category = id;
    session_.Draft.Expected.clear();
    DraftChanged();
    return;
  }
}

QCoro::Task<void> BugReportFormModel::SetContextAsync(QString text) {
  if (!CanEdit() || text == session_.Draft.Context) co_return;
  session_.Draft.Context = text;
  auto search = session_.SearchSimilarAsync(text, QStringLiteral("bug"));
  DraftChanged();
  co_await std::move(search);
}

void BugReportFormModel::SetProblem(const QString& text) {
  if (!CanEdit() || text == session_.Draft.Problem) return;
  session_.Draft.Problem = text;
  DraftChanged();
}

void BugReportFormModel::SetExpected(const QString& text) {
  if (!CanEdit() || !SelectedCategory().ExpectedKey || text == session_.Draft.Expected) return;
  session_.Draft.Expected = text;
  DraftChanged();
}

bool BugReportFormModel::AttachScreenshot(const Screenshot& shot) {
  if (!CanEdit()) return false;
  session_.Draft.Screenshots.append(shot);
  DraftChanged();
  return true;
}

void BugReportFormModel::RemoveScreenshot(int index) {
  if (!CanEdit() || index < 0 || index >= session_.Draft.Screenshots.size()) return;
  session_.Draft.Screenshots.removeAt(index);
  DraftChanged();
}

void BugReportFormModel::DraftChanged() {
  if (!CanEdit()) return;
  outcome_.reset();
  Q_EMIT Changed();
}

SessionOutcome BugReportFormModel::Validate() {
  if (!CanEdit()) return SessionOutcome::Silent();
  try {
    const Json answer = session_.PrepareNewReport(std::nullopt);
    const auto refusal = answer.find("refusal");
    if (refusal == answer.end() || refusal->is_null()) return SessionOutcome::Success();
    std::optional<QString> key;
    if (const auto found = answer.find("messageKey"); found != answer.end() && found->is_string()) {
      key = QString::fromStdString(found->get<std::string>());
    }
    const auto args = answer.find("messageArgs");
    return SessionOutcome::Failure(key, args != answer.end() && args->is_object() ? *args : Json::object());
  } catch (const CoreRefusedException&) {
    return SessionOutcome::Failure(QStringLiteral("bugReport.form.required"));
  }
}

QCoro::Task<void> BugReportFormModel::SendAsync() {
  if (!Validate().Ok) co_return;
  ReportsSession* session = &session_;
  const Submission send = [session] { return session->SendNewReportAsync(std::nullopt, false); };
  co_await SubmitAsync(send, false);
}

QCoro::Task<void> BugReportFormModel::MeTooAsync(std::int64_t reportNumber) {
  if (!CanEdit()) co_return;
  const auto& similar = session_.Similar();
  const bool allowed = std::any_of(similar.begin(), similar.end(), [reportNumber](const auto& report) {
    return report.Number == reportNumber && report.MeTooAllowed;
  });
  if (!allowed) co_return;
  QStringList parts;
  for (const QString* part : {&session_.Draft.Context, &session_.Draft.Problem, &session_.Draft.Expected}) {
    if (!part->trimmed().isEmpty()) parts << part->trimmed();
  }
  ReportsSession* session = &session_;
  const QString text = parts.join(QStringLiteral("\n\n"));
  const QList<Screenshot> screenshots = session_.Draft.Screenshots;
  const Submission meToo = [session, reportNumber, text, screenshots] {
    return session->MeTooAsync(reportNumber, text, screenshots);
  };
  co_await SubmitAsync(meToo, true);
}

QCoro::Task<void> BugReportFormModel::SubmitAsync(Submission submission, bool meToo) {
  QPointer<BugReportFormModel> self(this);
  const std::uint64_t generation = generation_;
  busy_ = true;
  outcome_.reset();
  Q_EMIT Changed();
  SessionOutcome outcome;
  try {
    outcome = co_await submission();
  } catch (const OperationCanceledException&) {
    outcome = SessionOutcome::Failure(QStringLiteral("bugReport.error.offline"));
  } catch (const SystemFailureException&) {
    const bool consent = self && session_.HasConsent();
    outcome = SessionOutcome::Failure(consent ? QStringLiteral("bugReport.error.unavailable")
                                       : QStringLiteral("bugReport.error.noConsent"));
  }
  if (!self || disposed_ || generation != generation_) co_return;
  if (outcome.MessageKey == QStringLiteral("hunt.error.unauthorized")) {
    UpdateAccess(consent_, false, false);
    co_return;
  }
  busy_ = false;
  outcome_ = outcome;
  if (outcome.Ok) {
    acceptedByMeToo_ = meToo;
    session_.Drop(false);
  }
  Q_EMIT Changed();
}

void BugReportFormModel::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  disconnect(changed_);
  session_.Dispose();
  session_.Draft.Clear();
  outcome_.reset();
  busy_ = false;
}
