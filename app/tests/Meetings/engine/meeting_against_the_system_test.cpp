// What the system does while a meeting records, one row each: the program started as its start
// starts it, a call application ("Zoom", playing through "Speakers") noticed and recorded from the
// tray while the owner speaks into "USB Mic". A meeting is no held dictation: each row checks that
// it goes on across the event, that both channels are heard again afterwards, that its record
// keeps the lines and its sound file grows, and that the stop ends the record with its sound named.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <functional>

#include "Dictation/engine/program_dictation_rig.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingRun.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/Meetings/MeetingControl.h"
#include "await_task.h"
#include "test_files.h"

namespace meeting_against_the_system_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;
using State = DictationSession::State;

class MeetingAgainstTheSystem;
using SystemStep = std::function<void(MeetingAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep during;  // what the system does once both channels have been heard
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class MeetingAgainstTheSystem : public ProgramDictationRig, public testing::WithParamInterface<SystemRow> {
 public:
  void AddDefaultMicrophone() { driver.SetDefault(driver.AddMicrophone(u"Built-in Mic")); }
  // Headphones plugged in and made the default: the call moves to them and the speakers go.
  void ChangeOutput() {
    const std::u16string headphones = driver.AddSpeakers(u"Headphones");
    driver.SetDefault(headphones);
    driver.StopApp(call.pid);
    output = headphones;
    driver.RemoveEndpoint(speakers);
  }

 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    audio = AppFolders::InRoot(u"meeting-audio"_s);
    QDir(audio).removeRecursively();
    QDir().mkpath(audio);
    MeetingSettingsStore().SetChosenFolder(audio);
    MeetingSettingsStore().SetSavesAudio(true);
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    output = speakers;
    StartProgram();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
  }
  void TearDown() override {
    if (meetings && meetings->Running()) shell->OnAction(u"recordMeeting"_s);
    EventsUntil([&] { return Session().CurrentState() == State::Idle; });
    meetings.reset();
    ProgramDictationRig::TearDown();
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    QDir(audio).removeRecursively();
    OnboardingStore().Reset();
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
  qint64 SoundBytes() const { return QFileInfo(QDir(audio).filePath(id + u".wav"_s)).size(); }

  QString audio;
  std::u16string speakers;
  std::u16string output;  // where the call plays
  desk::App call;
  std::shared_ptr<MeetingControl> meetings;
  QString id;
};

TEST_P(MeetingAgainstTheSystem, TheMeetingGoesOnHearingBothChannelsAndEndsWithItsRecordAndSound) {
  const SystemRow& row = GetParam();
  call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  SpeakOnBothChannels();
  meetings->ObserveMeetings();  // as the pump's next observation would
  ASSERT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running()) << Log().toStdString();
  ASSERT_NE(meetings->CaptureSource()->AsApplication(), nullptr) << "the call's own sound";
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesFrom("participants", 0) > 0 && LinesFrom("me", 0) > 0; }))
      << Record().dump() << Log().toStdString();

  const std::size_t linesBefore = Lines();
  const qint64 soundBefore = SoundBytes();
  const double changed = meetings->Run()->ClockSeconds();
  row.during(*this);
  SpeakOnBothChannels();
  EXPECT_TRUE(EventsUntil([&] { return LinesFrom("participants", changed) > 0 && LinesFrom("me", changed) > 0; }))
      << Record().dump() << Log().toStdString();
  EXPECT_TRUE(meetings->Running()) << "the meeting goes on across it";
  EXPECT_EQ(Session().CurrentState(), State::Recording);
  EXPECT_TRUE(meetings->HearsOwner());
  EXPECT_GT(Lines(), linesBefore);
  EXPECT_GT(SoundBytes(), soundBefore) << "the sound is still written";

  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  EXPECT_GT(Lines(), linesBefore) << Record().dump();
  ASSERT_TRUE(EventsUntil([&] { return !MeetingStore().AudioPath(id).isEmpty(); })) << Record().dump();
  EXPECT_TRUE(QFile::exists(MeetingStore().AudioPath(id))) << MeetingStore().AudioPath(id).toStdString();
}

// The microphone unplugged under a meeting and the call application coming back as a new process
// are rows of their own elsewhere (the meeting roads' and failures' desk tests).
const SystemRow kRows[] = {
    // The owner's channel keeps the microphone it opened; the new default is only offered.
    {"AMicrophoneAddedAndMadeTheDefault", [](auto& rig) { rig.AddDefaultMicrophone(); }},
    {"TheOutputDeviceChangedUnderTheCall", [](auto& rig) { rig.ChangeOutput(); }},
    {"TheSessionLockedAndUnlocked",
     [](auto& rig) {
       rig.Desk().LockSession();
       rig.Desk().UnlockSession();
     }},
    {"SleepAndResume",
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, MeetingAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace meeting_against_the_system_test
