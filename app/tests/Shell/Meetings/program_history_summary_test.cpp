// The program as it starts, wired by its own features into its shell on the desk: a summary asked
// from the history window for a stored meeting, on a machine whose summary model is not installed.
#include <gtest/gtest.h>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "History/HistoryWindow.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"

namespace program_history_summary {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

using ProgramHistorySummaryTest = ProgramOnDesk;

// The user opens the history at a meeting summarised before and asks for it again:
// the progress window shows, ends in the failure with a retry offered, the record is marked
// failed but keeps the summary it had, and the tray announces no summary.
TEST_F(ProgramHistorySummaryTest, ASummaryAskedFromTheHistoryWithoutItsModelIsToldFailedAndKeepsTheEarlierOne) {
  const MeetingStore store;
  const QString meeting = store.Begin(u"Planning"_s, u"Zoom"_s);
  store.AddLine(meeting, u"participants"_s, u"Решили перенести выпуск на пятницу."_s, 3, u"ru"_s, {}, {}, 0.0);
  store.AttachSummary(meeting, uR"([{"text":"Выпуск в пятницу"}])"_s, u"standard"_s, u"ru"_s, u"# Итоги"_s, u"Итоги"_s);
  Start();
  shell->Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  history->OpenMeeting(meeting, u"summary"_s);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == meeting; }));
  // Asked again over a summary there is: the user confirms.
  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "summaryActionClicked", Q_ARG(QString, u"regenerate"_s)));

  MeetingSummaryFlow* summaries = shell->MeetingSummaries();
  ASSERT_NE(summaries, nullptr);
  const Strings strings = AppShell::InterfaceStrings();
  const QString retry = strings.get_Item(u"meeting.summary.progress.retry"_s);
  ASSERT_TRUE(EventsUntil([&] { return summaries->Progress() != nullptr && summaries->Progress()->Offered() == QStringList{retry}; }))
      << AppLog::Snapshot().join(u'\n').toStdString();
  EXPECT_TRUE(summaries->Progress()->Window().isVisible());

  const Json record = store.Load(meeting).value_or(Json::object());
  EXPECT_EQ(record.value("summaryState", ""), "failed");
  EXPECT_EQ(record.value("renderedSummary", Json::object()).value("markdown", ""), "# Итоги") << record.dump();
  EXPECT_EQ(record.value("summaryPreset", ""), "standard") << record.dump();
  const QString log = AppLog::Snapshot().join(u'\n');
  EXPECT_TRUE(log.contains(u"пересказа встречи нет: "_s)) << log.toStdString();
  EXPECT_FALSE(log.contains(u"пересказ встречи готов"_s)) << log.toStdString();
  const std::optional<desk::TrayIcon> icon = driver.TrayState();
  const QString announced = strings.get_Item(u"meeting.summary.notification.title"_s);
  for (const desk::Balloon& balloon : icon ? icon->balloons : std::vector<desk::Balloon>()) {
    EXPECT_NE(QString::fromStdU16String(balloon.title), announced);
  }
}

}  // namespace program_history_summary
