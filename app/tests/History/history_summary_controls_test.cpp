// The history window's summary tab of a meeting that has no summary yet, reached by a click on
// its row: the note says whether a summary failed or was never made, the one button makes a
// summary (there is nothing to regenerate), and it asks in the language chosen in the list.
#include "History/history_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class HistorySummaryControls : public HistoryTest {
 protected:
  // Presses the listed row of that title, as a click on it does.
  void PressRowTitled(const QString& title) const {
    const qsizetype row = RowTitles().indexOf(title);
    ASSERT_GE(row, 0) << title.toStdString();
    QMetaObject::invokeMethod(window->Root(), "rowPressed", Q_ARG(int, static_cast<int>(row)));
    Settle();
  }
};

TEST_F(HistorySummaryControls, TheNoteTellsAFailedSummaryFromNoneAndGenerateAsksInTheChosenLanguage) {
  HistoryWindow::SummaryOffered = true;
  const QString never = AddMeeting(u"Planning"_s, 100);
  const QString failed = AddMeeting(u"Retro"_s, 200);
  Meetings().SummaryFailed(failed);
  Open();
  std::vector<std::pair<QString, QString>> asked;
  QObject::connect(window.get(), &HistoryWindow::SummaryAsked,
                   [&asked](const QString& id, const QString& language) { asked.emplace_back(id, language); });

  struct Case {
    QString id;
    QString title;
    const char* note;
  };
  for (const Case& each : {Case{failed, u"Retro"_s, "meeting.summary.progress.failed"},
                          Case{never, u"Planning"_s, "meeting.detail.summary.comingSoon"}}) {
    SCOPED_TRACE(each.note);
    PressRowTitled(each.title);
    ASSERT_EQ(window->ShownMeeting(), each.id) << "the click opens the meeting";
    window->SwitchTab(u"summary"_s);
    QStringList actions;
    for (const QVariant& button : Property("summaryButtons").toList()) actions << button.toMap().value(u"action"_s).toString();
    EXPECT_EQ(actions, QStringList{u"generate"_s}) << "nothing to regenerate";
    EXPECT_TRUE(Property("summaryItems").toList().isEmpty()) << "no summary is drawn";
    EXPECT_TRUE(Property("summaryNoteVisible").toBool());
    EXPECT_EQ(Property("summaryNote").toString(), Tr(each.note));
  }

  const QStringList codes = Property("summaryLanguageCodes").toStringList();
  const qsizetype ukrainian = codes.indexOf(u"uk"_s);
  ASSERT_GE(ukrainian, 0) << codes.join(u',').toStdString();
  QMetaObject::invokeMethod(window->Root(), "summaryLanguageChosen", Q_ARG(int, static_cast<int>(ukrainian)));
  QMetaObject::invokeMethod(window->Root(), "summaryActionClicked", Q_ARG(QString, u"generate"_s));
  ASSERT_TRUE(WaitUntil([&asked] { return !asked.empty(); }));
  EXPECT_EQ(asked, (std::vector<std::pair<QString, QString>>{{never, u"uk"_s}}));
}

}  // namespace
