// The summary question: its countdown and stop, the prefilled choices over the core's lists, its
// answers and the speakers block; drawn offscreen in each interface language ("meeting-snapshots").
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Hud/signal_record.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "MeetingWindows/meeting_snapshots.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
// An empty value for signals without arguments: only the number of entries is read.
struct ConfirmationRaised {};

// Each test gets a fresh window in its starting state, with the warnings collected from before it
// was built and both answers recorded from the start.
class SummaryConfirmationWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  QString TextOf(const char* name) { return window.Element(QString::fromLatin1(name))->property("text").toString(); }
  // An item counts as visible only when its parents are too, so a part inside a hidden block reads
  // as hidden.
  bool Shown(const char* name) { return window.Element(QString::fromLatin1(name))->isVisible(); }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  SummaryConfirmationWindow window{strings};
  std::shared_ptr<std::vector<ConfirmationRaised>> started = Record<ConfirmationRaised>(&window, &SummaryConfirmationWindow::Started);
  std::shared_ptr<std::vector<ConfirmationRaised>> declined = Record<ConfirmationRaised>(&window, &SummaryConfirmationWindow::Declined);
};

TEST_F(SummaryConfirmationWindowTest, CountsDownToZeroUntilStopped) {
  const QString countdown = strings.get_Item(u"meeting.summary.confirm.countdown"_s);
  EXPECT_EQ(TextOf("Countdown"), countdown.arg(10));
  // Twelve ticks from 10 go two past the end; the count must stay at 0 and not turn negative.
  for (int tick = 0; tick < 12; ++tick) window.Tick();
  EXPECT_EQ(TextOf("Countdown"), countdown.arg(0)) << "it stops at 0";
  // Sets a known number to stop at, so that the tick after the stop can be seen to change nothing.
  window.Seconds = 6;
  window.Window().show();
  Click(window.Element(u"StopCountdown"_s));
  EXPECT_EQ(TextOf("Countdown"), QString());
  EXPECT_FALSE(Shown("StopCountdown"));
  window.Tick();
  EXPECT_EQ(window.Seconds, 6);
  // Neither reaching 0 nor stopping raises Started: the window only counts, and the start is left
  // to its owner.
  EXPECT_TRUE(started->empty());
}

// The prefilled values are only wishes until Fill looks them up in the lists. "essay" is found and
// selected; "de" and "verbose" are in no list, so their boxes take the first entries, "uk" and
// "brief".
TEST_F(SummaryConfirmationWindowTest, PrefilledChoicesSelectTheirEntriesElseTheFirst) {
  window.PrefilledPreset = u"essay"_s;
  window.PrefilledLanguage = u"de"_s;
  window.PrefilledDetail = u"verbose"_s;
  window.Fill();
  EXPECT_EQ(window.ChosenPreset(), u"essay"_s);
  EXPECT_EQ(window.ChosenLanguage(), u"uk"_s);
  EXPECT_EQ(window.ChosenDetail(), u"brief"_s);
  EXPECT_EQ(window.Element(u"Presets"_s)->property("currentText").toString(),
            strings.get_Item(u"meeting.summary.preset.essay"_s));

  // A second Fill selects anew, so a value set later replaces the earlier fallback.
  window.PrefilledDetail = u"detailed"_s;
  window.Fill();
  EXPECT_EQ(window.ChosenDetail(), u"detailed"_s);
  // An index of -1 means that nothing is selected in the box.
  window.Element(u"Presets"_s)->setProperty("currentIndex", -1);
  EXPECT_EQ(window.ChosenPreset(), QString()) << "nothing selected leaves the last preset to the summary";
}

TEST_F(SummaryConfirmationWindowTest, StartAndDeclineAnswerAndHide) {
  window.Window().show();
  Click(window.Element(u"Start"_s));
  EXPECT_EQ(started->size(), 1u);
  EXPECT_FALSE(window.Window().isVisible());
  // Showing the window again makes it ready for another answer: Decline is raised although Start
  // was raised before it.
  window.Window().show();
  Click(window.Element(u"Decline"_s));
  EXPECT_EQ(declined->size(), 1u);
  EXPECT_FALSE(window.Window().isVisible());
}

// The key goes to the window with no button clicked first, so Return must work as Start from the
// moment the window opens.
TEST_F(SummaryConfirmationWindowTest, ReturnStarts) {
  window.Window().show();
  PressKey(&window.Window(), Qt::Key_Return);
  EXPECT_EQ(started->size(), 1u);
  EXPECT_FALSE(window.Window().isVisible());
}

TEST_F(SummaryConfirmationWindowTest, TheSpeakersBlockFollowsTheDetectionState) {
  window.Window().show();
  // Before the first ShowSpeakers the block takes no room in the question.
  EXPECT_FALSE(Shown("SpeakersBlock"));
  const auto asked = Record<ConfirmationRaised>(&window, &SummaryConfirmationWindow::SpeakersAsked);
  // For one detection state: whether the block and its button show, the line of text, and the key
  // of the button's caption.
  struct Case {
    const char* state;
    bool block;
    bool action;
    QString said;
    const char* actionKey;
  };
  // The button shows only for "found" and "notFound", where the user can act. A state that is not
  // known, "whatever", shows the block with the hint and no button, while "unavailable" hides the
  // block but still sets its texts.
  const Case cases[] = {
      {"found", true, true, strings.get_Item(u"meeting.summary.confirm.speakers.found"_s).arg(3),
       "meeting.summary.confirm.speakers.name"},
      {"notFound", true, true, strings.get_Item(u"meeting.summary.confirm.speakers.hint"_s),
       "meeting.summary.confirm.speakers.find"},
      {"detecting", true, false, strings.get_Item(u"meeting.summary.confirm.speakers.detecting"_s),
       "meeting.summary.confirm.speakers.find"},
      {"single", true, false, strings.get_Item(u"meeting.summary.confirm.speakers.single"_s),
       "meeting.summary.confirm.speakers.find"},
      {"failed", true, false, strings.get_Item(u"meeting.summary.confirm.speakers.failed"_s),
       "meeting.summary.confirm.speakers.find"},
      {"unavailable", false, false, strings.get_Item(u"meeting.summary.confirm.speakers.hint"_s),
       "meeting.summary.confirm.speakers.find"},
      {"whatever", true, false, strings.get_Item(u"meeting.summary.confirm.speakers.hint"_s),
       "meeting.summary.confirm.speakers.find"},
  };
  for (const Case& c : cases) {
    // The count is 3 for each state, but only the text of "found" has a place for it.
    window.ShowSpeakers(QString::fromLatin1(c.state), 3);
    EXPECT_EQ(Shown("SpeakersBlock"), c.block) << c.state;
    EXPECT_EQ(Shown("SpeakersAction"), c.action) << c.state;
    EXPECT_EQ(TextOf("SpeakersState"), c.said) << c.state;
    EXPECT_EQ(TextOf("SpeakersAction"), strings.get_Item(QString::fromLatin1(c.actionKey))) << c.state;
  }
  // The last case of the table hid the button, so the state goes back to "found" before the click.
  window.ShowSpeakers(u"found"_s, 3);
  Click(window.Element(u"SpeakersAction"_s));
  EXPECT_EQ(asked->size(), 1u);
}

TEST(SummaryConfirmationWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  {
    // Built from a name alone, without a table, the window puts the name in its title and takes
    // its texts from the Russian table.
    SummaryConfirmationWindow tools(u"meeting"_s);
    EXPECT_EQ(tools.Window().title(), u"Pelkovox meeting"_s);
    EXPECT_EQ(tools.Element(u"Headline"_s)->property("text").toString(),
              Strings::For(u"ru"_s).get_Item(u"meeting.summary.confirm.title"_s));
  }
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    SummaryConfirmationWindow window(table);
    // Parts of the speakers block must exist from the start, even while the block is hidden.
    for (const char* name : {"Headline", "Countdown", "StopCountdown", "SpeakersBlock", "SpeakersTeaser", "SpeakersState",
                             "SpeakersAction", "PresetLabel", "Presets", "LanguageLabel", "Languages", "DetailLabel",
                             "DetailLevels", "Decline", "Start"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    // Fill comes before the first picture so that the boxes are drawn with their choices selected.
    window.PrefilledDetail = u"normal"_s;
    window.Fill();
    const auto shot = [&](const char* state) {
      SnapshotMeetingWindow(window.Window(), u"summary-confirmation"_s, QString::fromLatin1(state), language);
    };
    shot("counting");
    window.ShowSpeakers(u"found"_s, 3);
    shot("speakers-found");
    window.ShowSpeakers(u"detecting"_s, 0);
    shot("speakers-detecting");
    // The stop lasts: the state set after it changes only the speakers block, so the last picture
    // shows the failed detection without a running countdown.
    window.StopCountdownForTools();
    window.ShowSpeakers(u"failed"_s, 0);
    shot("stopped-speakers-failed");
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
