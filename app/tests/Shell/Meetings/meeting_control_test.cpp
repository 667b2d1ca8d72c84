// The shell's meeting control on the desk, over the program's dictation without a recognition
// model: the participants' session fails to start, which is what the stuck-capture recovery sees.
#include <gtest/gtest.h>

#include <QtCore/QThreadPool>
#include <QtQuick/QQuickWindow>

#include "Dictation/DictationSession.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingStore.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "Meetings/MeetingRun.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// Runs a real MeetingControl over a real ProgramDictation, with the shell's side replaced by lists
// that keep what was remembered, told and dispatched. The clock is the now field, so tests step
// through time limits by adding seconds to it.
class MeetingControlTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    dictation = std::make_unique<ProgramDictation>();
    MeetingControl::Wiring wiring;
    wiring.Session = &dictation->Session();
    wiring.RememberChannel = [this](const QString& text) { remembered.append(text); };
    wiring.Notify = [this](const QString& title, const QString& text) { notes.append(title + u": "_s + text); };
    // An accepted offer comes back through here as an action name, and recordMeeting leads to
    // Toggle on the same control. The lambda reads control when it is called, so it can be written
    // before the control exists.
    wiring.Dispatch = [this](const QString& action) {
      actions.append(action);
      if (action == u"recordMeeting"_s) control->Toggle();
    };
    control = std::make_unique<MeetingControl>(strings, std::move(wiring));
    control->UnixNow = [this] { return now; };
  }
  void TearDown() override {
    // The control holds a pointer to the dictation's session, so it goes first; pool work is then
    // waited for before the dictation is destroyed.
    control.reset();
    QThreadPool::globalInstance()->waitForDone();
    dictation.reset();
    FieldTest::TearDown();
  }

  // A record not on disk yet reads as an empty object, so the polling checks get their default
  // value instead of an exception.
  Json Record(const QString& id) const { return MeetingStore().Load(id).value_or(Json::object()); }
  // Starts a meeting and answers its record id.
  QString Start() {
    control->ToggleMeeting();
    EXPECT_TRUE(control->Running());
    return control->MeetingRecordId();
  }
  // A failed ASSERT_TRUE leaves this helper but not the test that called it.
  void Idle() {
    ASSERT_TRUE(EventsUntil([&] { return dictation->State() == DictationSession::State::Idle; }));
  }

  Strings strings = AppShell::InterfaceStrings();
  std::unique_ptr<ProgramDictation> dictation;
  std::unique_ptr<MeetingControl> control;
  QStringList remembered;
  QStringList notes;
  QStringList actions;
  std::int64_t now = 1'700'000'000;
};

TEST_F(MeetingControlTest, AMeetingWithoutANamedSourceIsTitledByTheBadgeAndEndsCompleted) {
  const QString id = Start();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(Record(id).value("title", ""), strings.get_Item(u"overlay.meeting.badge"_s).toStdString());
  // Without an application playing sound the participants are the computer's whole output.
  ASSERT_TRUE(control->CaptureSource());
  EXPECT_EQ(control->CaptureSource()->AsInputDevice()->Id, u"pelko:system-output"_s);

  control->ToggleMeeting();
  EXPECT_FALSE(control->Running());
  EXPECT_TRUE(control->MeetingRecordId().isEmpty());
  EXPECT_FALSE(control->CaptureSource());
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
}

TEST_F(MeetingControlTest, TheTailIsWrittenOnceAtTheEndAndAMeetingRenamedMeanwhileKeepsItsName) {
  const QString id = Start();
  Idle();
  // Renamed through a store of its own, behind the control's back: the write at the end has to
  // keep the title on disk rather than the one the meeting began with.
  MeetingStore().Rename(id, u"Renamed by hand"_s);
  // The session is idle at the end, so the tail is written then, from what the run had taken.
  control->ToggleMeeting();
  // The tail was already written by ToggleMeeting, so this second one is dropped and lines stays
  // empty.
  control->WriteMeetingTail(u"words heard after the end"_s);
  const Json record = Record(id);
  EXPECT_TRUE(record.value("lines", Json::array()).empty()) << record.dump();
  EXPECT_EQ(record["title"], "Renamed by hand");
}

// Told in the interface's language: the folder and the system's words are the log's.
TEST_F(MeetingControlTest, AMeetingThatCannotBeSavedIsToldAtOnceInTheInterfacesWords) {
  const QString folder = AppFolders::InRoot(u"recordings"_s);
  QDir(folder).removeRecursively();
  // A plain file under the folder's name makes it impossible to create records inside, which
  // forces the save to fail.
  WriteBytes(folder, "a file, not a folder");
  Start();
  ASSERT_TRUE(EventsUntil([&] { return !notes.isEmpty(); }));
  EXPECT_TRUE(notes[0].startsWith(strings.get_Item(u"meeting.storeFailed.notification.title"_s))) << notes[0].toStdString();
  EXPECT_FALSE(notes[0].contains(folder)) << notes[0].toStdString();
  const QString body = strings.get_Item(u"meeting.storeFailed.notification.body"_s);
  EXPECT_TRUE(notes[0].endsWith(body.arg(strings.get_Item(u"store.failure.disk"_s)))) << notes[0].toStdString();
  control->ToggleMeeting();
  QFile::remove(folder);
}

TEST_F(MeetingControlTest, ADeadParticipantsCaptureIsRevivedThreeTimesThenTheMeetingEndsWithANotice) {
  const QString id = Start();
  // Each round waits for the revived session to fail and go idle, then ticks StuckTicks times to
  // trigger the next revival. Rounds 1 to RevivalAttempts leave the meeting running; the round
  // after them finds no attempt left and ends it.
  for (int attempt = 1; attempt <= MeetingControl::RevivalAttempts; ++attempt) {
    Idle();
    for (int tick = 0; tick < MeetingControl::StuckTicks; ++tick) control->RecoverMeetingCaptureIfStuck();
    EXPECT_TRUE(control->Running()) << attempt;
  }
  Idle();
  for (int tick = 0; tick < MeetingControl::StuckTicks; ++tick) control->RecoverMeetingCaptureIfStuck();
  EXPECT_FALSE(control->Running());
  // One notice in all: the revivals themselves tell the user nothing.
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].startsWith(strings.get_Item(u"meeting.captureLost.notification.title"_s)));
  // What was recorded stays, under a meeting marked as cut short.
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "interrupted"; })) << Record(id).dump();
}

TEST_F(MeetingControlTest, SilenceCountsDownAndContinueHidesItAndTheEndOfTheCountEndsTheMeeting) {
  Start();
  Idle();
  // The first ask opens the countdown and notes its start, 1,700,000,000; the next, at
  // 1,700,000,031, is past the count and ends the meeting, which also drops the countdown.
  control->AskAboutEnd();
  ASSERT_NE(control->Countdown(), nullptr);
  EXPECT_TRUE(control->Countdown()->Window().isVisible());
  ASSERT_EQ(control->SilenceStart(), std::optional<double>(static_cast<double>(now)));

  now += 31;
  control->AskAboutEnd();
  EXPECT_FALSE(control->Running());
  EXPECT_EQ(control->Countdown(), nullptr);

  // Kept, the same silence is not counted down again however long it lasts.
  Start();
  Idle();
  control->AskAboutEnd();
  ASSERT_NE(control->Countdown(), nullptr);
  // Continue hides the window but keeps the countdown object, and that is why Countdown() can
  // still be dereferenced below.
  Q_EMIT control->Countdown()->ContinueAsked();
  EXPECT_FALSE(control->SilenceStart());
  EXPECT_FALSE(control->Countdown()->Window().isVisible());
  // The asks come 1 and then 32 seconds after Continue, so the second is beyond the 31 that ended
  // the first meeting.
  for (const int later : {1, 31}) {
    now += later;
    control->AskAboutEnd();
    EXPECT_TRUE(control->Running());
    EXPECT_FALSE(control->SilenceStart());
    EXPECT_FALSE(control->Countdown()->Window().isVisible());
  }
  control->ToggleMeeting();
}

TEST_F(MeetingControlTest, ARefusalLastsWhileTheCallIsSeenAndIsForgottenOnceItHasBeenGoneItsLifetime) {
  const QString identity = uR"({"app":"zoom","room":null,"service":"zoom"})"_s;
  control->Decline(identity);
  ASSERT_TRUE(control->SessionDeclines().contains(identity));
  // No call is observed here, so the time runs from Decline: the refusal is still held after 29
  // seconds and gone at exactly 30.
  now += 29;
  control->ForgetEndedCallDeclines();
  EXPECT_TRUE(control->SessionDeclines().contains(identity));
  now += 1;
  control->ForgetEndedCallDeclines();
  EXPECT_FALSE(control->SessionDeclines().contains(identity));
}

TEST_F(MeetingControlTest, ASoundingCallIsOfferedOnceAndItsApplicationIsWhatTheAcceptedMeetingCaptures) {
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const desk::App zoom = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  driver.PlayFromApp(zoom.pid, speakers, std::vector<float>(16000 * 30, 0.1F));

  control->ObserveMeetings();
  // Observation finishes in the background; until Observing is false a missing suggestion would
  // say nothing.
  ASSERT_TRUE(EventsUntil([&] { return !control->Observing(); }));
  ASSERT_NE(control->Suggestion(), nullptr);
  control->Suggestion()->Window().close();
  ASSERT_TRUE(EventsUntil([&] { return control->Suggestion() == nullptr; }));
  control->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return !control->Observing(); }));
  EXPECT_EQ(control->Suggestion(), nullptr) << "the same call is offered once";

  driver.StopApp(zoom.pid);
  // This look has to happen while the application is gone, since it is how the control learns that
  // the call ended. Without it the relaunched Zoom Meeting would look like the call already
  // offered.
  control->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return !control->Observing(); }));
  const desk::App again = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  driver.PlayFromApp(again.pid, speakers, std::vector<float>(16000 * 30, 0.1F));
  control->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return !control->Observing(); }));
  ASSERT_NE(control->Suggestion(), nullptr) << "gone and back, the call is offered again";
  ASSERT_TRUE(QMetaObject::invokeMethod(control->Suggestion(), "OnStart"));
  EXPECT_EQ(actions, QStringList{u"recordMeeting"_s}) << "an accepted offer is the tray's action";
  ASSERT_TRUE(control->Running());
  ASSERT_TRUE(control->CaptureSource());
  ASSERT_NE(control->CaptureSource()->AsApplication(), nullptr);
  // The source carries the file name alone, not the folder it was launched from.
  EXPECT_EQ(control->CaptureSource()->AsApplication()->ExecutablePath, u"Zoom.exe"_s);
  EXPECT_EQ(control->MeetingPresence(), std::pair(true, true));
}

TEST_F(MeetingControlTest, ACallThatOnlyHoldsTheMicrophoneIsOffered) {
  // The far side is quiet: the call application plays nothing, but its microphone session is open.
  const std::u16string microphone = driver.AddMicrophone(u"Headset");
  const desk::App zoom = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  driver.CaptureFromApp(zoom.pid, microphone);
  control->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return !control->Observing(); }));
  EXPECT_NE(control->Suggestion(), nullptr);
}

TEST(MeetingAddressReading, OnlySoundingProcessesAndKnownMeetingApplicationsHaveTheirAddressRead) {
  // A sounding process is read even with an empty list, a silent one if its name is on the list,
  // compared without regard to case: zoom.EXE matches Zoom.exe, while a silent chrome.exe matches
  // nothing.
  const QStringList known{u"Zoom.exe"_s};
  EXPECT_TRUE(MeetingControl::ReadsMeetingAddress(true, u"chrome.exe"_s, {}));
  EXPECT_TRUE(MeetingControl::ReadsMeetingAddress(false, u"zoom.EXE"_s, known));
  EXPECT_FALSE(MeetingControl::ReadsMeetingAddress(false, u"chrome.exe"_s, known));
}

}  // namespace
