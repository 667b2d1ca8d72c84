/*
 * Shows a summary job's progress and its outcome in one small window with a single button. Expect
 * stores the job's plan, and each Working report combines that plan with the reported counts to
 * compute the stages and bars. Completed, Failed and NotStored go through Ended, which replaces
 * the message and hides the bars and stages. Each of these paths finishes with Show, which sets
 * the button's text together with the action that OnAction later turns into a signal.
 */
#include "MeetingWindows/SummaryProgressWindow.h"

#include <QtCore/QVariantList>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>
#include <exception>

#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Look/QmlSurfaces.h"
#include "MeetingWindows/MeetingWindowsQml.h"

SummaryProgressWindow::SummaryProgressWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  // The window floats above others without a frame, so the view itself has to supply everything
  // the user sees of it.
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  root_ = MeetingWindowsQml::Create(QStringLiteral("SummaryProgressView"),
                                    {{QStringLiteral("headline"), Text(QStringLiteral("meeting.summary.progress.title"))}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  connect(root_, SIGNAL(actionClicked()), this, SLOT(OnAction()));
  // Uses the plan fields' defaults, one pass and no optional steps, until Expect replaces them.
  Working(QStringLiteral("queued"), 0, 0, 0);
}

SummaryProgressWindow::~SummaryProgressWindow() = default;

QString SummaryProgressWindow::Text(const QString& key) const { return strings_.get_Item(key); }

QQuickItem* SummaryProgressWindow::Element(const QString& name) const {
  return MeetingWindowsQml::Element(*root_, name);
}

QString SummaryProgressWindow::Mark(const QString& state) {
  if (state == QStringLiteral("done")) return QStringLiteral("✓");
  if (state == QStringLiteral("active")) return QStringLiteral("→");
  return QStringLiteral("·");
}

QString SummaryProgressWindow::Percent(double overall) {
  // nearbyint rounds in the default mode, which takes a half to the even neighbour.
  return QStringLiteral("%1%").arg(static_cast<int>(std::nearbyint(std::clamp(overall, 0.0, 1.0) * 100)));
}

// Call it before the job's first report: Working reads these fields on every call, and a plan set
// later would change the stages between two reports.
void SummaryProgressWindow::Expect(std::int32_t passes, bool classifies, bool ranks, bool enriches, bool reusesFacts) {
  passes_ = passes;
  classifies_ = classifies;
  ranks_ = ranks;
  enriches_ = enriches;
  reusesFacts_ = reusesFacts;
  Working(QStringLiteral("queued"), 0, 0, 0);
}

void SummaryProgressWindow::Working(const QString& phase, std::int32_t chunksProcessed, std::int32_t chunksTotal,
                                    double chunkProgress) {
  CoreBridge::SummaryStagesRecord stages;
  // Starts as the raw phase so that a message can still be chosen when the clamp below throws.
  QString step = phase;
  try {
    const CoreBridge::SummaryJobProgress job = CoreBridge::SummaryJobClamp(phase, chunksProcessed, chunksTotal);
    // Taken over before the stages are computed, so if that second call throws, the message still
    // follows the clamped phase.
    step = job.Phase;
    stages = CoreBridge::SummaryStages(passes_, classifies_, ranks_, enriches_, reusesFacts_, step, job.ChunksProcessed,
                                       job.ChunksTotal, chunkProgress);
  } catch (const std::exception&) {
    // A report the core refuses shows the job as working with no stages and an empty bar.
    stages = {};
  }
  // Every phase other than these two, including one the core refused, reads as working.
  const char* message = step == QStringLiteral("queued")      ? "meeting.summary.progress.queued"
                        : step == QStringLiteral("cancelled") ? "meeting.summary.progress.cancelled"
                                                              : "meeting.summary.progress.working";
  root_->setProperty("message", Text(QString::fromLatin1(message)));

  QVariantList rows;
  for (const CoreBridge::SummaryStageRow& row : stages.Rows) {
    const QString stage = Text(QStringLiteral("meeting.summary.stage.") + row.Stage);
    // The visible text carries the state as a mark, for instance "→ " before an active stage. The
    // accessible text spells the state out after the stage's name, as a mark alone says little
    // when read aloud.
    rows.append(QVariantMap{
        {QStringLiteral("text"), Mark(row.State) + QLatin1Char(' ') + stage},
        {QStringLiteral("active"), row.State == QStringLiteral("active")},
        {QStringLiteral("accessible"), stage + QStringLiteral(", ") + Text(QStringLiteral("meeting.summary.stage.state.") + row.State)}});
  }
  root_->setProperty("stages", rows);
  // An empty list is hidden; a later report with rows brings back what Ended hid.
  Element(QStringLiteral("Stages"))->setVisible(!rows.isEmpty());

  // The first report of an extraction counts its window in progress from 1 and so falls below 0.
  const double overall = std::clamp(stages.Overall, 0.0, 1.0);
  // Ended hides the bars, so a job that is tried again needs them shown here.
  Element(QStringLiteral("Bars"))->setVisible(true);
  Element(QStringLiteral("Bar"))->setProperty("value", overall);
  Element(QStringLiteral("Percent"))->setProperty("text", Percent(overall));
  QQuickItem* stageBar = Element(QStringLiteral("StageBar"));
  // A stage without a known fraction shows a moving bar. The value set next is then 0, which
  // leaves no old fraction behind.
  stageBar->setProperty("indeterminate", !stages.StageFraction.has_value());
  stageBar->setProperty("value", std::clamp(stages.StageFraction.value_or(0.0), 0.0, 1.0));
  Show(Text(QStringLiteral("meeting.summary.progress.hide")), Action::Hide);
}

void SummaryProgressWindow::Completed(std::int32_t skipped) {
  // Zero or a negative count means a full summary; from 1 upwards the message names the number of
  // parts left out.
  Ended(skipped <= 0 ? Text(QStringLiteral("meeting.summary.progress.completed"))
                     : strings_.Counted(skipped, QStringLiteral("meeting.summary.progress.completedPartially")).arg(skipped));
  Show(Text(QStringLiteral("meeting.summary.progress.openHistory")), Action::History);
}

void SummaryProgressWindow::Failed(const QString& reason) {
  // Filled with the general failure first: if the call throws, the assignment doesn't happen and
  // these values remain.
  CoreBridge::MeetingSummaryFailureRecord failure{QStringLiteral("meeting.summary.progress.failed"), false};
  try {
    failure = CoreBridge::MeetingSummaryFailure(reason);
  } catch (const std::exception&) {
    // A reason the core does not know: the general failure, nothing to retry.
  }
  Ended(Text(failure.MessageKey));
  if (failure.WorthRetrying) {
    Show(Text(QStringLiteral("meeting.summary.progress.retry")), Action::Retry);
  } else {
    Show(Text(QStringLiteral("meeting.summary.progress.hide")), Action::Hide);
  }
}

void SummaryProgressWindow::NotStored(const QString& reason, bool onClipboard) {
  // Both texts take the reason as their argument, so each translation needs a place for it.
  Ended(Text(onClipboard ? QStringLiteral("meeting.summary.progress.notStored")
                         : QStringLiteral("meeting.summary.progress.notStoredNorCopied"))
            .arg(reason));
  Show(Text(QStringLiteral("meeting.summary.progress.hide")), Action::Hide);
}

void SummaryProgressWindow::Ended(const QString& message) {
  root_->setProperty("message", message);
  Element(QStringLiteral("Bars"))->setVisible(false);
  Element(QStringLiteral("Stages"))->setVisible(false);
}

QString SummaryProgressWindow::Said() const { return root_->property("message").toString(); }

// Holds one entry, since the view has one action button whose text changes.
QStringList SummaryProgressWindow::Offered() const {
  return {Element(QStringLiteral("Action"))->property("text").toString()};
}

void SummaryProgressWindow::Show(const QString& text, Action action) {
  // Text and action change together, so a click does what the button says.
  action_ = action;
  Element(QStringLiteral("Action"))->setProperty("text", text);
}

// Emits a signal and nothing more; the window stays visible until a listener hides it.
void SummaryProgressWindow::OnAction() {
  switch (action_) {
    case Action::Hide:
      Q_EMIT HideAsked();
      break;
    case Action::History:
      Q_EMIT HistoryAsked();
      break;
    case Action::Retry:
      Q_EMIT RetryAsked();
      break;
  }
}
