// The program wired as its start wires it (the dictation rig's desk: "USB Mic" and a Notepad field),
// with "Speakers" as the default output and a call application ("Zoom") that plays through them;
// the meetings' settings and records start empty. `StartProgram` starts it; `RecordTheCall`
// records the call from the tray once the observation has noticed it.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "Dictation/engine/program_dictation_rig.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingRun.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/Meetings/MeetingControl.h"
#include "test_files.h"

class ProgramMeetingRig : public ProgramDictationRig {
 protected:
  using State = DictationSession::State;
  using Json = nlohmann::json;

  void SetUp() override {
    ProgramDictationRig::SetUp();
    QFile::remove(AppFolders::InRoot(QStringLiteral("meetings.json")));
    QDir(AppFolders::InRoot(QStringLiteral("recordings"))).removeRecursively();
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    output = speakers;
  }
  void TearDown() override {
    if (meetings && meetings->Running()) shell->OnAction(QStringLiteral("recordMeeting"));
    EventsUntil([&] { return Session().CurrentState() == State::Idle; });
    meetings.reset();
    ProgramDictationRig::TearDown();
    QFile::remove(AppFolders::InRoot(QStringLiteral("meetings.json")));
    QDir(AppFolders::InRoot(QStringLiteral("recordings"))).removeRecursively();
    OnboardingStore().Reset();
  }

  void StartProgram() {
    ProgramDictationRig::StartProgram();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
  }
  // A few seconds of the call and of the owner, the owner's phrase played backwards so that the
  // two channels do not hear the same words.
  void SpeakOnBothChannels() {
    std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min<std::size_t>(speech.size(), 6 * 16000));
    driver.StopApp(call.pid);
    driver.PlayFromApp(call.pid, output, speech);
    driver.Speak(microphone, std::vector<float>(speech.rbegin(), speech.rend()));
  }
  // The call noticed and recorded from the tray, once both channels have been heard.
  void RecordTheCall() {
    call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    SpeakOnBothChannels();
    meetings->ObserveMeetings();  // as the pump's next observation would
    ASSERT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
    shell->OnAction(QStringLiteral("recordMeeting"));
    ASSERT_TRUE(meetings->Running()) << Log().toStdString();
    ASSERT_NE(meetings->CaptureSource()->AsApplication(), nullptr) << "the call's own sound";
    id = meetings->MeetingRecordId();
    ASSERT_TRUE(EventsUntil([&] { return LinesFrom("participants", 0) > 0 && LinesFrom("me", 0) > 0; }))
        << Record().dump() << Log().toStdString();
  }
  // Both channels heard again after a moment of the meeting clock, the meeting still recording.
  void ExpectBothChannelsHeardAfter(double seconds) {
    SpeakOnBothChannels();
    EXPECT_TRUE(EventsUntil([&] { return LinesFrom("participants", seconds) > 0 && LinesFrom("me", seconds) > 0; }))
        << Record().dump() << Log().toStdString();
    EXPECT_TRUE(meetings->Running()) << "the meeting goes on";
    EXPECT_EQ(Session().CurrentState(), State::Recording);
  }
  // The meeting ended from the tray, its record completed.
  void EndTheMeeting() {
    shell->OnAction(QStringLiteral("recordMeeting"));
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  }
  Json Record() const { return MeetingStore().Load(id).value_or(Json::object()); }
  std::size_t Lines() const { return Record().value("lines", Json::array()).size(); }
  // The lines of a channel that begin at or after a moment of the meeting clock.
  int LinesFrom(const char* channel, double seconds) const {
    int count = 0;
    for (const Json& line : Record().value("lines", Json::array())) {
      count += line.value("channel", "") == channel && line.value("startOffset", 0.0) >= seconds ? 1 : 0;
    }
    return count;
  }

  std::u16string speakers;
  std::u16string output;  // where the call plays
  desk::App call;
  std::shared_ptr<MeetingControl> meetings;
  QString id;
};
