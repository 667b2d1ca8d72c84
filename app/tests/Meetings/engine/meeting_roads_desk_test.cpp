// Meetings on the desk off the roads the other tests take: a meeting ended before its session
// could hear anything (no recognition model yet, as for every new user), followed by the user's
// first dictation once the model is there; a meeting in a room, with no call application and
// silent speakers, where only the owner's microphone hears the people talk; meetings whose
// sound the system moves meanwhile: a new default output device, the call application back as a
// new process, the owner's microphone unplugged; a meeting taking live subtitles over, which hears
// the call and not the subtitles' microphone; "Subtitles off" during a meeting; and the call offer
// accepted while a dictation is held.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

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
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/Win32/NativeMethods.h"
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
  // The lines of a channel that begin at or after a moment of the meeting clock.
  int LinesFrom(const QString& id, const char* channel, double seconds) const {
    int count = 0;
    for (const Json& line : Record(id).value("lines", Json::array())) {
      count += line.value("channel", "") == channel && line.value("startOffset", 0.0) >= seconds ? 1 : 0;
    }
    return count;
  }
  // The first seconds of the test recording.
  static std::vector<float> Speech(int seconds) {
    std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(seconds) * 16000));
    return speech;
  }
  struct LinesAround {
    int Before = 0;
    int After = 0;
  };
  // A meeting hears `speech` from the call, the system moves the call (`change` plays it again where
  // it is now), and the meeting hears it once more: its participants' lines before and after (none
  // after when no line comes within the wait).
  LinesAround ParticipantsAroundChange(const QString& id, const std::vector<float>& speech,
                                       const std::function<void()>& change) {
    const int playMs = static_cast<int>(speech.size() / 16) + 3000;
    EXPECT_TRUE(EventsUntil([&] { return LinesOf(id, "participants") > 0; })) << Log().toStdString();
    EventsFor(playMs);
    LinesAround lines;
    lines.Before = LinesOf(id, "participants");
    const double changed = meetings->Run()->ClockSeconds();
    change();
    // The line after the change comes once its phrase is recognised, later on a loaded machine.
    EventsUntil([&] { return LinesFrom(id, "participants", changed) > 0; });
    lines.After = LinesFrom(id, "participants", changed);
    return lines;
  }
  // The history's entries of a meeting's channel.
  static int MeetingEntries() {
    int count = 0;
    for (const QString& text : TranscriptStore().Load()) {
      const Json entry = Json::parse(text.toStdString(), nullptr, false);
      count += entry.is_object() && entry.value("sourceName", "") == "history.source.meeting" ? 1 : 0;
    }
    return count;
  }
  // The call application playing these samples, noticed by an observation.
  desk::App ObservedCall(std::vector<float> samples) {
    const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(call.pid, speakers, std::move(samples));
    meetings->ObserveMeetings();
    EXPECT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
    return call;
  }
  std::shared_ptr<SubtitleControl> Subtitles() const { return std::static_pointer_cast<SubtitleControl>(features.Subtitles); }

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

// The default output device changes under a meeting of the computer's sound (started before the
// call sounds, as when the user presses Record and then joins): headphones are plugged in and made
// the default, the call moves to them and the speakers go. The capture follows the default device,
// and the call stays heard.
TEST_F(MeetingRoadsDeskTest, AMeetingOfTheComputersSoundFollowsTheDefaultOutputDevice) {
  model.Install();
  StartProgram();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  ASSERT_NE(meetings->CaptureSource()->AsInputDevice(), nullptr) << "the computer's sound";
  const QString id = meetings->MeetingRecordId();
  const std::vector<float> speech = Speech(8);
  const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  driver.PlayFromApp(call.pid, speakers, speech);

  const LinesAround lines = ParticipantsAroundChange(id, speech, [&] {
    const std::u16string headphones = driver.AddSpeakers(u"Headphones");
    driver.SetDefault(headphones);
    driver.StopApp(call.pid);
    driver.PlayFromApp(call.pid, headphones, speech);
    driver.RemoveEndpoint(speakers);
  });
  std::printf("participants' lines, new default output: before %d, after %d\n", lines.Before, lines.After);
  EXPECT_GT(lines.After, 0) << Record(id).dump() << Log().toStdString();
  EXPECT_TRUE(meetings->Running());
  EXPECT_FALSE(CountingDown());
}

// The call application closes and comes back as a new process (a crash, an update's restart, a
// rejoin) under a meeting that records that application: the new process is heard.
TEST_F(MeetingRoadsDeskTest, AMeetingOfACallApplicationHearsItsNewProcess) {
  model.Install();
  StartProgram();
  const std::vector<float> speech = Speech(8);
  const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  driver.PlayFromApp(call.pid, speakers, speech);
  ASSERT_TRUE(EventsUntil([&] { return meetings->Suggestion() != nullptr; })) << Log().toStdString();
  ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart"));
  ASSERT_TRUE(meetings->Running());
  ASSERT_NE(meetings->CaptureSource()->AsApplication(), nullptr) << "the call application";
  const QString id = meetings->MeetingRecordId();

  const LinesAround lines = ParticipantsAroundChange(id, speech, [&] {
    driver.CloseApp(call);
    const desk::App again = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(again.pid, speakers, speech);
  });
  std::printf("participants' lines, the call's new process: before %d, after %d\n", lines.Before, lines.After);
  EXPECT_GT(lines.After, 0) << Record(id).dump() << Log().toStdString();
  EXPECT_TRUE(meetings->Running());
}

// In a room the owner's channel hears the people: speech on it counts as someone speaking while the
// first phrase is still going, not only once it has ended.
TEST_F(MeetingRoadsDeskTest, AMeetingInARoomCountsTheOwnersSpeechBeforeAPhraseHasEnded) {
  model.Install();
  driver.Speak(microphone, Speech(8));
  StartProgram();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  bool countedDown = false;
  ASSERT_TRUE(EventsUntil([&] {
    countedDown = countedDown || CountingDown();
    return LinesOf(id, "me") > 0 || !meetings->Running();
  })) << Log().toStdString();
  EXPECT_FALSE(countedDown) << "the meeting was taken as over while its first phrase was spoken";
  EXPECT_TRUE(meetings->Running()) << Log().toStdString();
}

// The owner's microphone is unplugged in the middle of a meeting, another one left or the same
// one plugged back in: the owner's channel goes on with the microphone now present.
TEST_F(MeetingRoadsDeskTest, TheOwnersChannelGoesOnWithTheMicrophoneNowPresent) {
  model.Install();
  const std::u16string builtIn = driver.AddMicrophone(u"Built-in Mic");
  driver.SetDefault(microphone);
  StartProgram();
  for (const bool pluggedBack : {false, true}) {
    SCOPED_TRACE(pluggedBack ? "the same one plugged back" : "another one left");
    driver.Speak(microphone, Speech(6));
    shell->OnAction(u"recordMeeting"_s);
    ASSERT_TRUE(meetings->Running());
    const QString id = meetings->MeetingRecordId();
    ASSERT_TRUE(EventsUntil([&] { return LinesOf(id, "me") > 0; })) << Log().toStdString();
    EventsFor(2000);

    const double changed = meetings->Run()->ClockSeconds();
    driver.RemoveEndpoint(microphone);
    if (pluggedBack) {
      EventsFor(500);
      driver.PlugBackEndpoint(microphone);
    }
    driver.Speak(pluggedBack ? microphone : builtIn, Speech(6));
    EXPECT_TRUE(EventsUntil([&] { return LinesFrom(id, "me", changed) > 0; })) << Record(id).dump() << Log().toStdString();
    EXPECT_TRUE(meetings->HearsOwner());

    shell->OnAction(u"recordMeeting"_s);
    ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
    ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Idle; }));
    driver.PlugBackEndpoint(microphone);
    driver.SetDefault(microphone);
  }
}

// After a takeover the participants' channel hears what a meeting started alone hears: the call's
// sound, never the subtitles' microphone. On each road the call "Zoom" speaks while the microphone
// is silent, or the microphone speaks while the call is silent; the meeting starts from the tray,
// alone or over subtitles of the microphone, and its participants' lines are counted at its end.
TEST_F(MeetingRoadsDeskTest, AMeetingTakingSubtitlesOverHearsTheCallAsAMeetingStartedAlone) {
  model.Install();
  StartProgram();
  std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  speech.resize(10 * 16000);
  const std::vector<float> silence(speech.size(), 0.0F);
  struct Road {
    const char* name;
    bool callSpeaks;
    bool subtitlesFirst;
    int lines = -1;
  };
  std::vector<Road> roads{{"the call speaks, alone", true, false},
                          {"the call speaks, subtitles first", true, true},
                          {"the microphone speaks, alone", false, false},
                          {"the microphone speaks, subtitles first", false, true}};
  for (Road& road : roads) {
    SCOPED_TRACE(road.name);
    if (road.subtitlesFirst) {
      shell->OnAction(u"subtitlesToggle"_s);
      ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Recording; })) << Log().toStdString();
    }
    const desk::App call = ObservedCall(road.callSpeaks ? speech : silence);
    if (!road.callSpeaks) driver.Speak(microphone, speech);
    shell->OnAction(u"recordMeeting"_s);
    ASSERT_TRUE(meetings->Running()) << Log().toStdString();
    const QString id = meetings->MeetingRecordId();
    EventsFor(12000);
    shell->OnAction(u"recordMeeting"_s);
    ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Idle; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
    QThreadPool::globalInstance()->waitForDone();
    road.lines = LinesOf(id, "participants");
    std::cout << "participants' lines, " << road.name << ": " << road.lines << std::endl;
    driver.StopApp(call.pid);
    ASSERT_TRUE(EventsUntil([&] { return !Subtitles()->Exists() && Subtitles()->PendingStops() == 0; }));
  }
  EXPECT_GT(roads[0].lines, 0);
  EXPECT_GT(roads[1].lines, 0) << "the call is heard after the takeover";
  EXPECT_GE(2 * roads[1].lines, roads[0].lines);
  EXPECT_EQ(roads[2].lines, 0);
  EXPECT_EQ(roads[3].lines, 0) << "the subtitles' microphone is not written as the participants";
}

// "Subtitles off" from the tray and from its key during a meeting only hides the meeting's window
// and shows it again: the participants' channel goes on, and the meeting's channel text reaches
// the history once, at the meeting's end.
TEST_F(MeetingRoadsDeskTest, SubtitlesOffDuringAMeetingOnlyHidesItsWindow) {
  model.Install();
  StartProgram();
  std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  speech.resize(12 * 16000);
  ObservedCall(speech);
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Recording; })) << Log().toStdString();
  const auto subtitles = Subtitles();
  const auto windowShown = [&] { return subtitles->Window() != nullptr && subtitles->Window()->Window().isVisible(); };
  struct Road {
    const char* name;
    std::function<void()> toggle;
  };
  const std::vector<Road> roads{{"the tray", [&] { shell->OnAction(u"subtitlesToggle"_s); }},
                                {"the key", [&] { driver.Chord({VK_LCONTROL, VK_LMENU, 'S'}); }}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_TRUE(windowShown());
    road.toggle();
    ASSERT_TRUE(EventsUntil([&] { return !windowShown(); })) << Log().toStdString();
    EXPECT_TRUE(subtitles->Compact() != nullptr && subtitles->Compact()->Window().isVisible());
    road.toggle();
    ASSERT_TRUE(EventsUntil([&] { return windowShown(); })) << Log().toStdString();
    EXPECT_TRUE(meetings->Running());
    EXPECT_EQ(session->CurrentState(), State::Recording) << Log().toStdString();
    EXPECT_EQ(MeetingEntries(), 0) << TranscriptStore().Load().join(u'\n').toStdString();
  }
  ASSERT_TRUE(EventsUntil([&] { return LinesOf(id, "participants") > 0; })) << Record(id).dump();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(MeetingEntries(), 1) << TranscriptStore().Load().join(u'\n').toStdString();
}

// The call offer's Record pressed while a dictation is held: the dictation's words go to the
// field, and the meeting starts once the dictation has ended, hearing the call.
TEST_F(MeetingRoadsDeskTest, TheOffersRecordDuringADictationStartsTheMeetingOnceItEnds) {
  model.Install();
  StartProgram();
  ObservedCall(std::vector<float>(16000 * 30, 0.1F));
  ASSERT_NE(meetings->Suggestion(), nullptr) << Log().toStdString();
  field = Field(u"");  // the user dictates into a field in front of the call
  std::vector<float> phrase = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  phrase.resize(4 * 16000);
  driver.Speak(microphone, phrase);
  for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  ASSERT_TRUE(EventsUntil([&] { return session->CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }))
      << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return session->ReceivedSamples() >= 3 * 16000; }));
  ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart"));
  EXPECT_FALSE(meetings->Running()) << "the held dictation keeps the session";
  for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  ASSERT_TRUE(EventsUntil([&] { return !QString::fromStdU16String(driver.FieldText(field)).trimmed().isEmpty(); }))
      << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return meetings->Running(); })) << Log().toStdString();
  ASSERT_TRUE(meetings->CaptureSource().has_value());
  EXPECT_EQ(meetings->CaptureSource()->Name(), u"Zoom"_s);
  EXPECT_TRUE(EventsUntil([&] { return session->CurrentState() == State::Recording; })) << Log().toStdString();
}

}  // namespace meeting_roads_desk_test
