// The meeting offer and the end countdown: the offer answers at most once and a close without an
// answer answers nothing; the countdown shows the shell's seconds, asks to continue and never takes
// the focus; each drawn offscreen in each interface language ("meeting-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Hud/signal_record.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "MeetingWindows/meeting_snapshots.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
// Record stores one Value{} for a signal without arguments, so an empty type is enough to count
// how often it was raised.
struct Raised {};

// The order of the members matters: the warnings exist before the window is built, the strings are
// ready to be passed to it, and the three recorders connect last, before the test body can cause a
// signal.
class MeetingSuggestionWindowTest : public ::testing::Test {
 protected:
  // Runs after the test body while the window still exists, so a QML warning from building or
  // using it fails the test that caused it.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  MeetingSuggestionWindow window{strings, u"Telemost"_s};
  std::shared_ptr<std::vector<Raised>> started = Record<Raised>(&window, &MeetingSuggestionWindow::Started);
  std::shared_ptr<std::vector<Raised>> declined = Record<Raised>(&window, &MeetingSuggestionWindow::Declined);
  std::shared_ptr<std::vector<Raised>> closed = Record<Raised>(&window, &MeetingSuggestionWindow::Closed);
};

TEST_F(MeetingSuggestionWindowTest, NamesTheApplicationInItsMessage) {
  EXPECT_EQ(window.Element(u"Message"_s)->property("text").toString(),
            strings.get_Item(u"meeting.suggestion.message"_s).arg(u"Telemost"_s));
  EXPECT_EQ(window.Window().title(), strings.get_Item(u"meeting.suggestion.title"_s));
}

// The first click on Start settles the offer and closes the window. The second Start and the late
// Decline reach the buttons of the hidden window and must raise nothing, and Closed comes once.
TEST_F(MeetingSuggestionWindowTest, TheFirstAnswerIsTheOnlyOne) {
  window.Window().show();
  Click(window.Element(u"Start"_s));
  Click(window.Element(u"Start"_s));
  Click(window.Element(u"Decline"_s));
  EXPECT_EQ(started->size(), 1u);
  EXPECT_TRUE(declined->empty());
  EXPECT_FALSE(window.Window().isVisible());
  EXPECT_EQ(closed->size(), 1u);
}

// The window is never shown here: the answer depends on the clicks alone, not on the window being
// visible.
TEST_F(MeetingSuggestionWindowTest, DeclineIsAnAnswerTooAndStartThenDoesNothing) {
  Click(window.Element(u"Decline"_s));
  Click(window.Element(u"Start"_s));
  EXPECT_EQ(declined->size(), 1u);
  EXPECT_TRUE(started->empty());
}

// Closing settles the offer just as an answer does, so the later clicks are ignored. Only Closed
// tells the listener that the offer is over.
TEST_F(MeetingSuggestionWindowTest, AWindowClosedWithoutAnAnswerRaisesNeither) {
  window.Window().show();
  window.Window().close();
  Click(window.Element(u"Start"_s));
  Click(window.Element(u"Decline"_s));
  EXPECT_TRUE(started->empty());
  EXPECT_TRUE(declined->empty());
  EXPECT_EQ(closed->size(), 1u);
}

// Setting Seconds does not touch the text: it keeps the starting 10 after 7 is assigned, until
// ShowCountdown writes the 7.
TEST(EndCountdownWindowTest, ShowsTheShellsSecondsAndAsksToContinueWithoutTakingTheFocus) {
  QmlWarnings warnings;
  const Strings strings = Strings::For(u"en"_s);
  EndCountdownWindow window(strings);
  const auto message = [&window] { return window.Element(u"Message"_s)->property("text").toString(); };
  EXPECT_EQ(message(), strings.get_Item(u"meeting.endCountdown.message"_s).arg(10));
  window.Seconds = 7;
  EXPECT_EQ(message(), strings.get_Item(u"meeting.endCountdown.message"_s).arg(10)) << "only ShowCountdown shows them";
  window.ShowCountdown();
  EXPECT_EQ(message(), strings.get_Item(u"meeting.endCountdown.message"_s).arg(7));
  // The flag keeps the window system from giving this window the keyboard when it appears.
  EXPECT_TRUE(window.Window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));

  const auto asked = Record<Raised>(&window, &EndCountdownWindow::ContinueAsked);
  window.Window().show();
  Click(window.Element(u"Continue"_s));
  Click(window.Element(u"Continue"_s));
  // Unlike the offer, this window does not close itself or remember an answer, so two clicks ask
  // twice.
  EXPECT_EQ(asked->size(), 2u);
  EXPECT_TRUE(window.Window().isVisible()) << "the shell hides it";
  EXPECT_EQ(warnings.Text(), QString());
}

TEST(MeetingOfferWindowsDrawing, DrawsEachWindowInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    MeetingSuggestionWindow suggestion(table, u"Telemost"_s);
    // A missing element is reported by its name here before the picture is taken.
    for (const char* name : {"Headline", "Message", "Decline", "Start"}) {
      EXPECT_NE(suggestion.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    SnapshotMeetingWindow(suggestion.Window(), u"meeting-suggestion"_s, u"offered"_s, language);

    EndCountdownWindow countdown(table);
    for (const char* name : {"Headline", "Message", "Continue"}) {
      EXPECT_NE(countdown.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    countdown.Seconds = 7;
    countdown.ShowCountdown();
    SnapshotMeetingWindow(countdown.Window(), u"end-countdown"_s, u"counting"_s, language);
  }
  // One collector covers the windows of the three languages, so the check comes after the loop.
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
