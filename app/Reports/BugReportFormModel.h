#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Reports/ReportsSession.h"

// The bug report form's logic over the new-report draft of a reports session of its own: who may
// edit, the categories, validation through the core, sending and "me too", and what the last
// attempt gave. UI thread.
class BugReportFormModel : public QObject {
  Q_OBJECT
 public:
  struct Category {
    QString Id;
    QString LabelKey;
    QString ContextKey;
    QString ProblemKey;
    std::optional<QString> ExpectedKey;
    bool operator==(const Category&) const = default;
  };

  BugReportFormModel(ReportsSession& session, bool consent, bool signedIn);
  ~BugReportFormModel() override;

  // The core's categories, read once per process.
  static const std::vector<Category>& Categories();

  ReportsSession& Session() const { return session_; }
  bool Consent() const { return consent_; }
  bool SignedIn() const { return signedIn_; }
  bool Busy() const { return busy_; }
  const std::optional<ReportsSession::Outcome>& Outcome() const { return outcome_; }
  bool AcceptedByMeToo() const { return acceptedByMeToo_; }
  bool CanEdit() const;
  const Category& SelectedCategory() const;

  void UpdateAccess(bool consent, bool signedIn, bool force);
  void SelectCategory(const QString& id);
  QCoro::Task<void> SetContextAsync(QString text);
  void SetProblem(const QString& text);
  void SetExpected(const QString& text);
  // Adds a prepared screenshot to the draft; false while the form takes no edit.
  bool AttachScreenshot(const Screenshot& shot);
  void RemoveScreenshot(int index);
  void DraftChanged();
  ReportsSession::Outcome Validate();
  QCoro::Task<void> SendAsync();
  QCoro::Task<void> MeTooAsync(std::int64_t reportNumber);
  void Dispose();

 Q_SIGNALS:
  void Changed();

 private:
  using Submission = std::function<QCoro::Task<ReportsSession::Outcome>()>;
  QCoro::Task<void> SubmitAsync(Submission submission, bool meToo);

  ReportsSession& session_;
  bool consent_;
  bool signedIn_;
  bool busy_ = false;
  std::optional<ReportsSession::Outcome> outcome_;
  bool acceptedByMeToo_ = false;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  QMetaObject::Connection changed_;
};
