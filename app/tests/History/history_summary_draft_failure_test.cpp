// A summary edit that cannot be stored because the disk is full: the window reports its trouble
// for the draft and for Done, the meeting keeps its summary as it was, the editor stays open with
// the text typed, and Done stores it once there is room.
#include "History/history_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class HistoryDraftOnAFullDisk : public HistoryTest {};

TEST_F(HistoryDraftOnAFullDisk, TheEditGoesOnAndTheSummaryIsKept) {
  HistoryWindow::SummaryOffered = true;
  HistoryWindow::DraftDelayMilliseconds = 50;
  const QString id = AddMeeting(u"Budget review"_s, 100);
  Meetings().AttachSummary(id, u"[]"_s, u"standard"_s, u"en"_s, u"## Plan\n- keep the budget"_s, QString());
  Open();
  OpenMeeting(id, u"summary"_s);
  QStringList troubles;
  QObject::connect(window.get(), &HistoryWindow::Trouble, [&troubles](const QString& kind, const QString&) { troubles << kind; });
  QMetaObject::invokeMethod(window->Root(), "summaryActionClicked", Q_ARG(QString, u"edit"_s));
  ASSERT_TRUE(window->Editing());
  QQuickItem* source = Item("SummarySource");
  const QString typed = u"## Plan\n- keep the budget\n- and the team"_s;
  {
    const FileSizeLimit full(16);
    source->setProperty("text", typed);
    EXPECT_TRUE(WaitUntil([&troubles] { return !troubles.isEmpty(); })) << "the failed draft is reported";
  }
  const std::optional<nlohmann::json> kept = Meetings().Load(id);
  ASSERT_TRUE(kept) << "the meeting is still readable";
  EXPECT_FALSE(kept->contains("editedMarkdown"));
  EXPECT_EQ(HistoryJson::TextOf(kept->at("renderedSummary"), "markdown"), u"## Plan\n- keep the budget"_s);
  EXPECT_TRUE(window->Editing());
  EXPECT_EQ(source->property("text").toString(), typed);

  {
    const FileSizeLimit full(16);
    QMetaObject::invokeMethod(window->Root(), "summaryActionClicked", Q_ARG(QString, u"done"_s));
  }
  EXPECT_EQ(troubles.size(), 2) << "the failed Done is reported";
  EXPECT_TRUE(window->Editing()) << "the editor keeps what was typed";
  EXPECT_EQ(source->property("text").toString(), typed);
  EXPECT_FALSE(Meetings().Load(id)->contains("editedMarkdown"));

  QMetaObject::invokeMethod(window->Root(), "summaryActionClicked", Q_ARG(QString, u"done"_s));
  EXPECT_FALSE(window->Editing());
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(id), "editedMarkdown"), typed);
  EXPECT_EQ(troubles.size(), 2);
}

}  // namespace
