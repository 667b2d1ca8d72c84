// The speakers' progress window: its bar and count line in each state, drawn offscreen in each
// interface language ("meeting-snapshots").
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "MeetingWindows/SpeakerProgressWindow.h"
#include "MeetingWindows/meeting_snapshots.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Takes one window through its states in turn, so it also shows that a state leaves nothing behind
// from the one before.
TEST(SpeakerProgressWindowTest, TheBarAndTheCountLineFollowTheState) {
  QmlWarnings warnings;
  const Strings strings = Strings::For(u"en"_s);
  SpeakerProgressWindow window(strings);
  QQuickItem* bar = window.Element(u"Bar"_s);
  const auto counted = [&window] { return window.Element(u"Counted"_s)->property("text").toString(); };
  EXPECT_TRUE(bar->property("indeterminate").toBool()) << "it starts as Working(0, 0)";
  EXPECT_EQ(counted(), QString());

  // More done than the total fills the bar to 1.0 and no further, while the text still shows the
  // true counts, "5 / 4".
  window.Working(5, 4);
  EXPECT_FALSE(bar->property("indeterminate").toBool());
  EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 1.0);
  EXPECT_EQ(counted(), u"5 / 4"_s);
  window.Working(1, 4);
  EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 0.25);
  // Without a total there is no share to show: the bar runs without an end, its value goes from
  // 0.25 back to 0 and the count line is emptied.
  window.Working(2, 0);
  EXPECT_TRUE(bar->property("indeterminate").toBool());
  EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 0.0);
  EXPECT_EQ(counted(), QString());

  // A finished state hides the bar and uses the count line for its result.
  window.Labelled(3);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(counted(), strings.get_Item(u"meeting.speakers.progress.labelled"_s).arg(3));
  window.SingleSpeaker();
  EXPECT_EQ(counted(), strings.get_Item(u"meeting.speakers.progress.single"_s));
  window.Unavailable();
  EXPECT_EQ(counted(), strings.get_Item(u"meeting.speakers.progress.unavailable"_s));
  // Going back to work must bring the hidden bar back.
  window.Working(0, 0);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(window.Element(u"Headline"_s)->property("text").toString(),
            strings.get_Item(u"meeting.speakers.progress.title"_s));
  EXPECT_EQ(warnings.Text(), QString());
}

TEST(SpeakerProgressWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    SpeakerProgressWindow window(table);
    for (const char* name : {"Headline", "Detail", "Bar", "Counted"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    const auto shot = [&](const char* state) {
      SnapshotMeetingWindow(window.Window(), u"speaker-progress"_s, QString::fromLatin1(state), language);
    };
    // Taken before the first call, so it shows the state the window starts in, Working(0, 0).
    shot("waiting");
    // The states follow one another in the same window, so the order of the calls decides what
    // each picture shows.
    window.Working(3, 8);
    shot("working");
    window.Labelled(3);
    shot("labelled");
    window.SingleSpeaker();
    shot("single");
    window.Unavailable();
    shot("unavailable");
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
