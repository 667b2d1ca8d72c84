// Meetings on the desk off the roads the other tests take: a meeting ended before its session
// could hear anything (no recognition model yet, as for every new user), followed by the user's
// first dictation once the model is there; and a meeting in a room, with no call application and
// silent speakers, where only the owner's microphone hears the people talk.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace meeting_roads_desk_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;
using State = DictationSession::State;

class MeetingRoadsDeskTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    QDir(AppFolders::get_RecognitionModels()).removeRecursively();
    for (const char* name : {"recordings", "recordings.lock", "transcripts.json", "meetings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    onboarding = OnboardingStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);
    consent = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    microphone = driver.AddMicrophone(u"Microphone");
    driver.SetDefault(microphone);
    field = Field(u"");
  }
  void TearDown() override {
    pump.stop();
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    meetings.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportConsentStore().Save(consent);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    FieldTest::TearDown();
  }

  void StartProgram() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
    session = &std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session();
    pump.setInterval(AppShell::PumpIntervalMs);
    QObject::connect(&pump, &QTimer::timeout, [this] { shell->PumpTick(); });
    pump.start();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  Json Record(const QString& id) const { return MeetingStore().Load(id).value_or(Json::object()); }
  int LinesOf(const QString& id, const char* channel) const {
    int count = 0;
    for (const Json& line : Record(id).value("lines", Json::array())) count += line.value("channel", "") == channel ? 1 : 0;
    return count;
  }
  static QWindow* PreparationWindow() {
    const QString title = AppShell::InterfaceStrings().get_Item(u"recognitionPreparation.windowTitle"_s);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && window->title() == title) return window;
    }
    return nullptr;
  }

  // A call meeting accepted from the offer of a call application, which plays until it is stopped;
  // the end question's clock is `now` from here on.
  desk::App CallMeeting() {
    meetings->UnixNow = [this] {
      ++clockReads;
      return now;
    };
    const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(call.pid, speakers);
    EXPECT_TRUE(EventsUntil([&] { return meetings->Suggestion() != nullptr; })) << Log().toStdString();
    if (meetings->Suggestion()) {
      EXPECT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart"));
    }
    EXPECT_TRUE(EventsUntil([&] { return meetings->Running() && session->CurrentState() == State::Recording; }))
        << Log().toStdString();
    return call;
  }
  // Lets the end question be asked a few more times (the clock is read by it and by the observation).
  bool EndAskedAgain() {
    const int from = clockReads;
    return EventsUntil([&] { return clockReads >= from + 6; });
  }
  bool CountingDown() const { return meetings->Countdown() != nullptr && meetings->Countdown()->Window().isVisible(); }

  ToyModelFolder model;
  std::u16string speakers;
  std::u16string microphone;
  std::int64_t now = QDateTime::currentSecsSinceEpoch();
  int clockReads = 0;
  desk::u32 field = 0;
  bool consent = false;
  QString onboarding;
  ShellFeatures features;
  std::unique_ptr<AppShell> shell;
  std::shared_ptr<MeetingControl> meetings;
  DictationSession* session = nullptr;
  QTimer pump;
};

// The meeting's last run never heard anything: its end leaves no participants' tail for the
// user's next dictation, which goes into the field and not into the meeting.
TEST_F(MeetingRoadsDeskTest, AMeetingEndedBeforeItsSessionHeardLeavesTheNextDictationToTheField) {
  StartProgram();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_FALSE(meetings->Running());
  ASSERT_TRUE(EventsUntil([] { return PreparationWindow() != nullptr; })) << Log().toStdString();
  PreparationWindow()->close();
  ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
  const std::string title = Record(id).value("title", "");

  model.Install();
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"plainDictation"_s);
  ASSERT_TRUE(EventsUntil([&] { return !session->Confirmed().trimmed().isEmpty(); })) << Log().toStdString();
  shell->OnAction(u"plainDictation"_s);
  ASSERT_TRUE(EventsUntil([&] {
    return session->CurrentState() == State::Idle && !QString::fromStdU16String(driver.FieldText(field)).trimmed().isEmpty();
  })) << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(LinesOf(id, "participants"), 0) << Record(id).dump();
  EXPECT_EQ(Record(id).value("title", ""), title) << "the meeting is not named after the dictation";
  EXPECT_FALSE(Log().contains(u"хвост собеседников дописан"_s)) << Log().toStdString();
}

// No call application, silent speakers: the people are heard on the owner's microphone, and the
// meeting goes on past the end countdown's 30 s while they talk.
TEST_F(MeetingRoadsDeskTest, AMeetingInARoomGoesOnWhileTheOwnerIsHeard) {
  model.Install();
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  std::vector<float> talk;
  for (int again = 0; again < 3; ++again) talk.insert(talk.end(), speech.begin(), speech.end());
  driver.Speak(microphone, talk);
  StartProgram();
  const std::int64_t started = QDateTime::currentSecsSinceEpoch();
  std::int64_t now = started;
  meetings->UnixNow = [&now] { return now; };
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesOf(id, "me") > 0 || !meetings->Running(); })) << Log().toStdString();
  ASSERT_TRUE(meetings->Running()) << Log().toStdString();

  now = started + 31;  // longer than the countdown since the meeting began
  const int heard = LinesOf(id, "me");
  ASSERT_TRUE(EventsUntil([&] { return LinesOf(id, "me") > heard || !meetings->Running(); })) << Log().toStdString();
  EXPECT_TRUE(meetings->Running()) << Record(id).dump() << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"встреча кончилась сама"_s)) << Log().toStdString();
}

// A meeting started while live subtitles hear the microphone takes their session over: its record
// holds only what the session heard after the meeting began, not the subtitles' words before it.
TEST_F(MeetingRoadsDeskTest, AMeetingTakingSubtitlesOverRecordsOnlyWhatItHeard) {
  model.Install();
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  StartProgram();
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(EventsUntil([&] { return session->Confirmed().size() > 20; })) << Log().toStdString();
  const qsizetype before = session->Confirmed().size();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running()) << Log().toStdString();
  const QString id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return session->Confirmed().size() > before + 20; })) << Log().toStdString();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
  QThreadPool::globalInstance()->waitForDone();

  // The session's whole text, as the meeting's channel handed it to the history at the end.
  qsizetype heard = -1;
  for (const QString& text : TranscriptStore().Load()) {
    const Json entry = Json::parse(text.toStdString(), nullptr, false);
    if (entry.is_object() && entry.value("sourceName", "") == "history.source.meeting") {
      heard = QString::fromStdString(entry["dictationLines"][0].value("text", "")).size();
    }
  }
  ASSERT_GT(heard, before) << TranscriptStore().Load().join(u'\n').toStdString();
  qsizetype recorded = 0;
  for (const Json& line : Record(id).value("lines", Json::array())) {
    if (line.value("channel", "") == "participants") recorded += QString::fromStdString(line.value("originalText", "")).size();
  }
  EXPECT_GT(recorded, 0) << Record(id).dump();
  EXPECT_LE(recorded, heard - before) << Record(id).dump();
}

// "Record meeting" pressed while the session still recognises the last words of the meeting just
// ended starts the next meeting once the session is free, in a record of its own, and the first
// meeting's end is kept.
TEST_F(MeetingRoadsDeskTest, RecordMeetingRightAfterOneEndedStartsItOnceTheSessionIsFree) {
  model.Install();
  StartProgram();
  CallMeeting();
  ASSERT_TRUE(meetings->Running());
  const QString first = meetings->MeetingRecordId();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_FALSE(meetings->Running());
  ASSERT_EQ(session->CurrentState(), State::Finishing) << "the session still finishes the meeting's run";
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return meetings->Running(); })) << Log().toStdString();
  const QString second = meetings->MeetingRecordId();
  EXPECT_NE(second, first);
  EXPECT_TRUE(EventsUntil([&] { return Record(first).value("completion", "") == "completed"; })) << Record(first).dump();
  shell->OnAction(u"recordMeeting"_s);
  EXPECT_FALSE(meetings->Running());
  EXPECT_TRUE(EventsUntil([&] { return Record(second).value("completion", "") == "completed"; })) << Record(second).dump();
}

// The call application falls silent and the end counts down; Keep recording keeps the meeting going
// through that silence however long it lasts, and only a silence after the call is heard again
// counts down anew.
TEST_F(MeetingRoadsDeskTest, KeepRecordingHoldsTheEndUntilTheCallIsHeardAgain) {
  model.Install();
  StartProgram();
  const desk::App call = CallMeeting();
  ASSERT_TRUE(meetings->Running());
  driver.StopApp(call.pid);
  ASSERT_TRUE(EventsUntil([&] { return CountingDown(); })) << Log().toStdString();

  Q_EMIT meetings->Countdown()->ContinueAsked();
  ASSERT_TRUE(EndAskedAgain());
  now += 31;
  ASSERT_TRUE(EndAskedAgain());
  EXPECT_TRUE(meetings->Running()) << Log().toStdString();
  EXPECT_FALSE(CountingDown());
  EXPECT_FALSE(Log().contains(u"встреча кончилась сама"_s)) << Log().toStdString();

  driver.PlayFromApp(call.pid, speakers);
  ASSERT_TRUE(EndAskedAgain());
  driver.StopApp(call.pid);
  EXPECT_TRUE(EventsUntil([&] { return CountingDown(); })) << Log().toStdString();
}

// The call application falls silent while the owner goes on speaking: the owner is someone
// speaking, so the meeting is not ended when the countdown of that silence would have run out.
TEST_F(MeetingRoadsDeskTest, TheOwnerSpeakingKeepsACallGoingPastItsCountdown) {
  model.Install();
  StartProgram();
  const desk::App call = CallMeeting();
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  driver.StopApp(call.pid);
  ASSERT_TRUE(EventsUntil([&] { return CountingDown(); })) << Log().toStdString();

  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  std::vector<float> talk;
  for (int again = 0; again < 3; ++again) talk.insert(talk.end(), speech.begin(), speech.end());
  driver.Speak(microphone, talk);
  ASSERT_TRUE(EventsUntil([&] { return LinesOf(id, "me") > 0 || !meetings->Running(); })) << Log().toStdString();
  ASSERT_TRUE(EndAskedAgain());
  now += 31;  // longer than the countdown since the call fell silent
  ASSERT_TRUE(EndAskedAgain());
  EXPECT_TRUE(meetings->Running()) << Record(id).dump() << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"встреча кончилась сама"_s)) << Log().toStdString();
}

}  // namespace meeting_roads_desk_test
