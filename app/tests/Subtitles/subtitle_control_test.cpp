// The shell's subtitles control around a session without a microphone or a model: a meeting taking
// the subtitles over, the chosen source remembered and offered in the source menu, and the
// window's gear and look-up buttons.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Dictation/DictationSession.h"
#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/RememberedSource.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/SystemFailureException.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Subtitles/subtitle_fixtures.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;

// Drives SubtitleControl on a simulated desk with a session that can open neither a microphone nor
// a model, so tests hand the run its texts through AcceptFinal. Toggling, meetings, chosen sources
// and clicks go in; the window's properties, the saved look and the history store show what came
// of them. A stop goes on after the call that asked for it, so tests wait in Settled before they
// judge what was finally written. The control holds a plain pointer to the session and has to be
// destroyed before it.
class SubtitleControlTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // The look and the history are kept in the data folder, so both are cleared before the control
    // is built; a leftover entry would upset the entry counts.
    SubtitleAppearanceStore().Save(CoreBridge::SubtitleAppearanceDefault());
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    session = SilentSession(inserter, profile.path());
    SubtitleControl::Wiring wiring;
    wiring.Session = session.get();
    wiring.FallbackTarget = [] { return QString(); };
    control = std::make_unique<SubtitleControl>(strings, std::move(wiring));
  }
  void TearDown() override {
    // Work still in the thread pool ends before the control and the session it may use are
    // destroyed.
    QThreadPool::globalInstance()->waitForDone();
    // The control goes first because its wiring points at the session.
    control.reset();
    session.reset();
    // The look is the run's data folder's: the next tests start from the default again.
    SubtitleAppearanceStore().Save(CoreBridge::SubtitleAppearanceDefault());
    // A QML warning raised at any point of the test, the control's destruction included, fails it
    // here.
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // Reads the store anew at each call, so a test sees what was really saved and not what the
  // control remembers.
  Json Look() const { return Json::parse(SubtitleAppearanceStore().Load().toStdString()); }
  // Needs an open window. A property the root does not have comes back as an invalid QVariant,
  // which reads as false or as an empty text.
  QVariant WindowProperty(const char* name) const { return control->Window()->Element(u"Root"_s)->property(name); }
  // The chosen source carries a check mark after its name, so "Desk mic" finds both the plain and
  // the marked item. Null when neither is there.
  static QAction* Item(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text || action->text() == text + u"  ✓"_s) return action;
    }
    return nullptr;
  }
  // Waits until no stop is pending; a history entry that a stop still had to write is in the store
  // after this.
  void Settled() {
    ASSERT_TRUE(EventsUntil([&] { return control->PendingStops() == 0; }));
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  UiaTextReader reader;
  // Keeps the address of `reader`, so `reader` has to be declared above it.
  WindowsTextInserter inserter{&reader};
  std::unique_ptr<DictationSession> session;
  std::unique_ptr<SubtitleControl> control;
  int meetingEnds = 0;
  // Counts the request and does nothing else; the tests call MeetingEnded themselves, which lets
  // them look at the state between the request and the end.
  std::function<void()> endMeeting = [this] { ++meetingEnds; };
};

TEST_F(SubtitleControlTest, AMeetingTakesOverRunningSubtitlesAndTheirPartBeforeItGoesToTheHistoryAlone) {
  control->Toggle();
  SubtitlesRun* run = control->Run();
  ASSERT_NE(run, nullptr);
  run->AcceptFinal(u"Before the meeting."_s);

  control->MeetingStarted(u"Zoom"_s, endMeeting);
  // The entry is read without any wait: the part before the meeting is already saved when
  // MeetingStarted returns, not when the subtitles stop later.
  QStringList entries = TranscriptStore().Load();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_NE(entries[0].indexOf(u"Before the meeting."_s), -1);
  EXPECT_EQ(control->Run(), run) << "the same run goes on";
  EXPECT_FALSE(control->KeepsOwnHistory());
  EXPECT_FALSE(session->TranscriptOnlyFinished) << "the meeting sets its own";
  EXPECT_TRUE(WindowProperty("meetingVisible").toBool());
  EXPECT_EQ(WindowProperty("meetingBadge").toString(), u"Zoom"_s);
  EXPECT_EQ(WindowProperty("stopName").toString(), strings.get_Item(u"overlay.meeting.endAccessibility"_s));

  // During a meeting the stop button calls the meeting's own end and leaves the subtitles open;
  // MeetingEnded below is what closes them.
  Click(control->Window()->Element(u"Stop"_s));
  EXPECT_EQ(meetingEnds, 1) << "stop ends the meeting";
  EXPECT_TRUE(control->Exists()) << "the meeting ends the subtitles itself";

  control->MeetingEnded();
  EXPECT_FALSE(control->Exists());
  // The count is taken after the stop is through, so that a late second entry would be noticed.
  Settled();
  EXPECT_EQ(TranscriptStore().Load().size(), 1) << "a meeting's subtitles write nothing more";
}

TEST_F(SubtitleControlTest, AMeetingWithoutSubtitlesOpensThemWithoutAHistoryOfTheirOwn) {
  control->MeetingStarted(u"Teams"_s, endMeeting);
  ASSERT_TRUE(control->Exists());
  EXPECT_FALSE(control->KeepsOwnHistory());
  EXPECT_TRUE(WindowProperty("meetingVisible").toBool());
  // Closing the window takes the same way as the stop button: it asks the meeting to end, and the
  // control lives on until MeetingEnded.
  control->Window()->Close();
  EXPECT_EQ(meetingEnds, 1) << "closing the window ends the meeting";
  control->MeetingEnded();
  EXPECT_FALSE(control->Exists());
  Settled();
  EXPECT_TRUE(TranscriptStore().Load().isEmpty());
}

// Also run on a screen scaled by 1.5 (see the test list), where the toolkit's units and the
// screen's pixels differ.
TEST_F(SubtitleControlTest, ASavedFrameComesBackWhereItWasAndShrinksOnlyToTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect's right() is the last column inside the rectangle. On an area 1920 wide from 0 it is
  // 1919, so the first frame starts at 1489 and ends in column 1908, inside the screen, and must
  // come back unchanged. The second is 500 too wide and is cut to the area's width, with its
  // corner and height kept.
  const struct {
    const char* name;
    QRect saved;
    QRect restored;
  } cases[] = {
      {"in the bottom-right corner", {area.right() - 430, area.bottom() - 190, 420, 180},
       {area.right() - 430, area.bottom() - 190, 420, 180}},
      {"wider than the screen", {area.x(), area.y(), area.width() + 500, 180}, {area.x(), area.y(), area.width(), 180}},
  };
  for (const auto& c : cases) {
    // The frame is put into the look as it is stored, so the other settings stay as they were.
    Json look = Look();
    look["frame"] = {{"x", c.saved.x()}, {"y", c.saved.y()}, {"width", c.saved.width()}, {"height", c.saved.height()}};
    // Saved before the meeting opens the window, since opening is when the frame is applied.
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
    control->MeetingStarted(u"Teams"_s, endMeeting);
    ASSERT_TRUE(control->Exists()) << c.name;
    const QQuickWindow& window = control->Window()->Window();
    // Compares plain numbers, so a failing case prints the sides that differ.
    const auto sides = [](const QRect& r) { return std::array{r.x(), r.y(), r.width(), r.height()}; };
    EXPECT_EQ(sides(QRect(window.position(), window.size())), sides(c.restored)) << c.name;
    // Closes the window, so the next case opens a new one from its own frame. The `window`
    // reference must not be used after this.
    control->MeetingEnded();
    Settled();
  }
}

TEST_F(SubtitleControlTest, TheChosenSourceIsRememberedAndFoundAgainWhilePresent) {
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const desk::App player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
  // The remembered application is found again while it is present, so the player has to be running
  // and playing before the lookup.
  driver.PlayFromApp(player.pid, speakers);
  const AudioSource application = AudioSource::Application{u"Player.exe"_s, u"Player"_s};

  control->ListenTo(application);
  EXPECT_EQ(Look()["lastSelectedSource"], RememberedSource::Encode(application));
  EXPECT_EQ(control->RememberedListenSource(), application);

  const std::u16string microphone = driver.AddMicrophone(u"Desk mic");
  std::optional<AudioSource> device;
  // The device's AudioSource is taken from the listing by its name, so the test chooses the same
  // value that the program would offer.
  for (const AudioSource& each : WasapiSourceListing::InputDevices()) {
    if (each.Name() == u"Desk mic"_s) device = each;
  }
  ASSERT_TRUE(device);
  // Replaces the remembered application: one source is kept, the last one chosen.
  control->ListenTo(*device);
  EXPECT_EQ(control->RememberedListenSource(), device);
  driver.RemoveEndpoint(microphone);
  EXPECT_EQ(control->RememberedListenSource(), std::nullopt);
  // The null default makes a key that is absent and one stored as null pass alike.
  EXPECT_FALSE(Look().value("lastSelectedSource", Json()).is_object()) << "a device gone is forgotten";
}

TEST_F(SubtitleControlTest, TheSourceMenuOffersWhatPlaysAndListensAndNoneStopsTheSubtitles) {
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const desk::App player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
  driver.PlayFromApp(player.pid, speakers);
  driver.AddMicrophone(u"Desk mic");
  control->Toggle();

  QMenu* menu = control->ShowSourceMenu(nullptr);
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  // Guards the fixed index below; the first item is the heading of the applications and cannot be
  // chosen.
  ASSERT_GE(items.size(), 6);
  EXPECT_EQ(items[0]->text(), strings.get_Item(u"menu.applications"_s));
  EXPECT_FALSE(items[0]->isEnabled());
  ASSERT_NE(Item(menu, u"Desk mic"_s), nullptr);
  QAction* playerItem = Item(menu, u"Player"_s);
  ASSERT_NE(playerItem, nullptr);
  // Triggering the action does what a click on the item does, without showing the menu.
  playerItem->trigger();
  EXPECT_EQ(control->Source, (AudioSource::Application{u"Player.exe"_s, u"Player"_s}));
  EXPECT_EQ(WindowProperty("sourceName").toString(), u"Player"_s);

  // The menu is built anew for each look at it; the earlier one still has the marks from before
  // the choice.
  menu = control->ShowSourceMenu(nullptr);
  EXPECT_TRUE(Item(menu, u"Player"_s)->text().endsWith(u"✓"_s)) << "the chosen source is checked";
  EXPECT_FALSE(Item(menu, strings.get_Item(u"menu.noMicrophone"_s))->isEnabled()) << "no microphone to leave";
  // With a microphone as the source the "no microphone" item becomes available, which it was not
  // while the application was chosen.
  Item(menu, u"Desk mic"_s)->trigger();
  menu = control->ShowSourceMenu(nullptr);
  QAction* none = Item(menu, strings.get_Item(u"menu.noMicrophone"_s));
  ASSERT_TRUE(none->isEnabled());
  // Leaving the microphone does three things: it ends the subtitles, clears the source and forgets
  // the remembered one.
  none->trigger();
  EXPECT_FALSE(control->Exists());
  EXPECT_FALSE(control->Source);
  EXPECT_FALSE(Look().value("lastSelectedSource", Json()).is_object());
  Settled();
}

TEST_F(SubtitleControlTest, TheGearOpensTheLanguagePopoverWhoseChoicesReachTheRunAndLookUpOpens) {
  int lookups = 0;
  control->OpenWordLookup = [&lookups] { ++lookups; };
  control->Toggle();
  Click(control->Window()->Element(u"Lookup"_s));
  EXPECT_EQ(lookups, 1);

  Click(control->Window()->Element(u"Gear"_s));
  SubtitleLanguageControls* controls = control->LanguageControls();
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(control->SettingsFlyout(), nullptr);
  EXPECT_TRUE(control->SettingsFlyout()->Window().isVisible());
  // ChooseMode takes a position in the list, so the position is looked up from the mode's code and
  // the test does not depend on the order.
  controls->ChooseMode(static_cast<int>(controls->Modes().indexOf(u"english"_s)));
  EXPECT_EQ(Look()["languageMode"], "english");
  // The choice has to arrive in two places: the saved look for the next start, and the transcript
  // of the run that is already going.
  const Json model = Json::parse(control->Run()->Transcript().Model().toStdString());
  EXPECT_EQ(model.value("languageMode", ""), "english") << model.dump();

  control->StopSubtitles();
  // The flyout object outlives the stop and is merely hidden, so it can still be asked here.
  EXPECT_FALSE(control->SettingsFlyout()->Window().isVisible()) << "stopping closes the popover";
  Settled();
}

// A dictation while subtitles run records from what they listen to: with no source chosen, the
// default microphone, not the dictation's own.
TEST_F(SubtitleControlTest, WithoutAChosenSourceRunningSubtitlesOfferTheDefaultMicrophone) {
  EXPECT_EQ(control->OpenSource(), nullptr) << "not running: the dictation microphone";
  control->Toggle();
  ASSERT_FALSE(control->Source);
  // While the subtitles run, a missing microphone is an exception and not a null, because null
  // already means that the dictation's own microphone is to be used.
  EXPECT_THROW(control->OpenSource(), SystemFailureException) << "no microphone at all";
  driver.AddMicrophone(u"Desk mic");
  EXPECT_NE(control->OpenSource(), nullptr);
  control->Toggle();
  Settled();
  EXPECT_EQ(control->OpenSource(), nullptr);
}

TEST_F(SubtitleControlTest, TheDefaultMicrophoneGoingAwayShowsTheProblemThenStopsKeepingWhatWasHeard) {
  const std::u16string microphone = driver.AddMicrophone(u"Desk mic");
  ASSERT_TRUE(WasapiSourceListing::DefaultMicrophone());
  control->Toggle();
  ASSERT_FALSE(control->Source) << "no source chosen: the default microphone";
  // Gives the run a line before the microphone goes; a run without lines would leave no entry to
  // check at the end.
  control->Run()->AcceptFinal(u"Heard before it went."_s);
  driver.RemoveEndpoint(microphone);
  const QString problem = strings.get_Item(u"subtitle.microphoneDisconnected"_s);
  // The wait also ends when the subtitles are gone, so a stop that skipped the notice fails at the
  // next check instead of running into the time limit.
  ASSERT_TRUE(EventsUntil([&] {
    return !control->Exists() || (WindowProperty("noticeVisible").toBool() && WindowProperty("noticeText").toString() == problem);
  }));
  EXPECT_TRUE(control->Exists()) << "the first miss only tells the problem";
  ASSERT_TRUE(EventsUntil([&] { return !control->Exists(); })) << "the second miss stops the subtitles";
  // The entry is written as part of the stop, so the history is read after the stop is through.
  Settled();
  const QStringList entries = TranscriptStore().Load();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_NE(entries.front().indexOf(u"Heard before it went."_s), -1);
}

}  // namespace
