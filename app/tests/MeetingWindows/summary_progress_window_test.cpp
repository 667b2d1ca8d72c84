// The summary's progress window over the real core's stages: the queued start, the percentage's
// rounding, the stage bar, the outcomes and their one button; drawn offscreen in each interface
// language ("meeting-snapshots").
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Hud/signal_record.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "MeetingWindows/meeting_snapshots.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
// Carries no data: the tests read only how many times a signal was recorded.
struct ProgressRaised {};

// Gives each test its own English window, queried by the object names of its QML elements.
// Expected texts are looked up in the same string table by key, so rewording a translation breaks
// no test, while renaming a key or an element does.
class SummaryProgressWindowTest : public ::testing::Test {
 protected:
  // Makes a QML warning fail the test even when its own checks pass. It runs while the window
  // still exists, so warnings from the window's destruction are not covered here.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  QString Key(const char* key) { return strings.get_Item(QString::fromLatin1(key)); }
  // The element is dereferenced at once, so the name must be one the window has.
  QString TextOf(const char* name) { return window.Element(QString::fromLatin1(name))->property("text").toString(); }
  // In Qt Quick this is the effective visibility: an item inside a hidden parent also reads as not
  // visible.
  bool Shown(const char* name) { return window.Element(QString::fromLatin1(name))->isVisible(); }
  QStringList StageTexts() {
    QStringList texts;
    for (const QQuickItem* item : window.Element(u"Stages"_s)->childItems()) {
      // The container's children may include items that are not stage lines, so only those with
      // this object name count.
      if (item->objectName() == u"Stage"_s) texts << item->property("text").toString();
    }
    return texts;
  }

  // Declared before the window, so it is already collecting when the window is built and outlives
  // it.
  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  SummaryProgressWindow window{strings};
};

TEST_F(SummaryProgressWindowTest, ANewWindowIsQueuedWithItsStagesPendingAndOffersHide) {
  window.Window().show();
  window.Expect(1, true, false, false, false);
  EXPECT_EQ(window.Said(), Key("meeting.summary.progress.queued"));
  const QStringList stages = StageTexts();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(stages.isEmpty());
  for (const QString& stage : stages) EXPECT_TRUE(stage.startsWith(u"· "_s)) << stage.toStdString();
  EXPECT_TRUE(stages.contains(u"· "_s + Key("meeting.summary.stage.classifying")));
  EXPECT_DOUBLE_EQ(window.Element(u"Bar"_s)->property("value").toDouble(), 0.0);
  EXPECT_EQ(TextOf("Percent"), u"0%"_s);
  EXPECT_EQ(window.Offered(), QStringList{Key("meeting.summary.progress.hide")});
  // Recording starts before the click, otherwise the signal would be missed.
  const auto hide = Record<ProgressRaised>(&window, &SummaryProgressWindow::HideAsked);
  Click(window.Element(u"Action"_s));
  EXPECT_EQ(hide->size(), 1u);
}

TEST_F(SummaryProgressWindowTest, AWorkingJobMarksItsStagesAndShowsItsShare) {
  window.Window().show();
  window.Expect(1, true, false, false, false);
  window.Working(u"classifying"_s, 0, 0, 0);
  EXPECT_EQ(window.Said(), Key("meeting.summary.progress.working"));
  const QStringList stages = StageTexts();
  // No report named the reading stage: it counts as done because a later stage is active.
  EXPECT_TRUE(stages.contains(u"✓ "_s + Key("meeting.summary.stage.reading")));
  EXPECT_TRUE(stages.contains(u"→ "_s + Key("meeting.summary.stage.classifying")));
  const double overall = window.Element(u"Bar"_s)->property("value").toDouble();
  EXPECT_GT(overall, 0.0);
  // qRound takes halves away from zero and Percent takes them to even, so the two agree except at
  // an exact half: 0.625 would give 63 here and 62 there.
  EXPECT_EQ(TextOf("Percent"), QString::number(qRound(overall * 100)) + u"%"_s);
  window.Working(u"extracting"_s, 0, 4, 0);
  // The bar's value is checked apart from the text, since Percent turns a negative share into 0%
  // and would hide it.
  EXPECT_GE(window.Element(u"Bar"_s)->property("value").toDouble(), 0.0) << "the first extraction report";
  EXPECT_FALSE(TextOf("Percent").startsWith(u'-'));
}

TEST_F(SummaryProgressWindowTest, ReturnPressesTheOneButton) {
  window.Window().show();
  window.Expect(1, true, false, false, false);
  const auto hide = Record<ProgressRaised>(&window, &SummaryProgressWindow::HideAsked);
  // Qt gives the main key and the keypad's key different codes; each press must raise the signal
  // once, hence two.
  for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) PressKey(&window.Window(), key);
  EXPECT_EQ(hide->size(), 2u);
}

TEST(SummaryProgressFigures, PercentTakesAHalfToTheEvenNeighbour) {
  // 62.5 goes down to 62, 63.5 up to 64 and 64.5 down to 64; rounding halves up would give 63, 64
  // and 65. A negative share is held at zero.
  const std::pair<double, QString> cases[] = {{0.625, u"62%"_s}, {0.635, u"64%"_s}, {0.645, u"64%"_s},
                                              {0.0, u"0%"_s},    {1.0, u"100%"_s},  {-0.2, u"0%"_s}};
  for (const auto& [overall, text] : cases) EXPECT_EQ(SummaryProgressWindow::Percent(overall), text) << overall;
}

TEST(SummaryProgressFigures, MarksEachState) {
  EXPECT_EQ(SummaryProgressWindow::Mark(u"done"_s), u"✓"_s);
  EXPECT_EQ(SummaryProgressWindow::Mark(u"active"_s), u"→"_s);
  EXPECT_EQ(SummaryProgressWindow::Mark(u"pending"_s), u"·"_s);
  // An unknown state gets the pending mark.
  EXPECT_EQ(SummaryProgressWindow::Mark(u"other"_s), u"·"_s);
}

TEST_F(SummaryProgressWindowTest, OutcomesHideTheBarsAndOfferTheirOneButton) {
  window.Window().show();
  const auto history = Record<ProgressRaised>(&window, &SummaryProgressWindow::HistoryAsked);
  const auto retry = Record<ProgressRaised>(&window, &SummaryProgressWindow::RetryAsked);
  window.Completed(0);
  EXPECT_EQ(window.Said(), Key("meeting.summary.progress.completed"));
  EXPECT_FALSE(Shown("Bars"));
  EXPECT_FALSE(Shown("Stages"));
  EXPECT_EQ(window.Offered(), QStringList{Key("meeting.summary.progress.openHistory")});
  Click(window.Element(u"Action"_s));
  EXPECT_EQ(history->size(), 1u);
  // A nonzero count selects the partial message and is written into it; zero selected the plain
  // one above.
  window.Completed(2);
  EXPECT_EQ(window.Said(), Key("meeting.summary.progress.completedPartially").arg(2));

  struct Case {
    const char* reason;
    const char* message;
    const char* button;
  };
  // The last reason is one the window does not know: it shares the general failure message but
  // offers no retry.
  for (const Case& c : {Case{"modelFailure", "meeting.summary.progress.failed", "meeting.summary.progress.retry"},
                        Case{"refusedContent", "meeting.summary.progress.refusedContent", "meeting.summary.progress.hide"},
                        Case{"diskOnFire", "meeting.summary.progress.failed", "meeting.summary.progress.hide"}}) {
    window.Failed(QString::fromLatin1(c.reason));
    EXPECT_EQ(window.Said(), Key(c.message)) << c.reason;
    // Comparing the whole list also proves that the previous outcome's button is gone.
    EXPECT_EQ(window.Offered(), QStringList{Key(c.button)}) << c.reason;
    EXPECT_FALSE(Shown("Bars")) << c.reason;
  }
  // The loop ended on a reason that offers Hide, so the retryable failure is shown again before
  // the click.
  window.Failed(u"modelFailure"_s);
  Click(window.Element(u"Action"_s));
  EXPECT_EQ(retry->size(), 1u);
  window.Working(u"composing"_s, 0, 0, 0);
  EXPECT_TRUE(Shown("Bars")) << "a later report brings the bars back";
}

TEST(SummaryProgressWindowDrawing, DrawsEachStateInEachLanguage) {
  // Declared outside the loop, it gathers warnings from all three windows, including those raised
  // as each is destroyed, and is checked once at the end.
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    SummaryProgressWindow window(table);
    for (const char* name : {"Headline", "Message", "Stages", "Bars", "Bar", "Percent", "Elapsed", "StageBar", "Buttons"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    // Draws whatever state the call before it left in the window, so each call and its shot must
    // stay paired.
    const auto shot = [&](const char* state) {
      SnapshotMeetingWindow(window.Window(), u"summary-progress"_s, QString::fromLatin1(state), language);
    };
    window.Expect(2, true, true, false, false);
    shot("queued");
    window.Working(u"ranking"_s, 0, 0, 0);
    shot("working");
    window.Completed(0);
    shot("completed");
    window.Completed(2);
    shot("completed-partially");
    window.Failed(u"modelFailure"_s);
    shot("failed-retry");
    window.Failed(u"refusedContent"_s);
    shot("refused");
    window.NotStored(u"«a1b2.json» не записался: No space left on device"_s, true);
    shot("not-stored");
    // The same detail as before, so only the flag makes this drawing differ.
    window.NotStored(u"«a1b2.json» не записался: No space left on device"_s, false);
    shot("not-stored-not-copied");
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
