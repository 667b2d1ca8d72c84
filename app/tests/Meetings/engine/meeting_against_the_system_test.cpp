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

#include "Foundation/Stores/MeetingSettingsStore.h"
#include "await_task.h"
#include "program_meeting_rig.h"

namespace meeting_against_the_system_test {

using namespace Qt::StringLiterals;

class MeetingAgainstTheSystem;
using SystemStep = std::function<void(MeetingAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep during;  // what the system does once both channels have been heard
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class MeetingAgainstTheSystem : public ProgramMeetingRig, public testing::WithParamInterface<SystemRow> {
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
    ProgramMeetingRig::SetUp();
    audio = AppFolders::InRoot(u"meeting-audio"_s);
    QDir(audio).removeRecursively();
    QDir().mkpath(audio);
    MeetingSettingsStore().SetChosenFolder(audio);
    MeetingSettingsStore().SetSavesAudio(true);
    StartProgram();
  }
  void TearDown() override {
    ProgramMeetingRig::TearDown();
    QDir(audio).removeRecursively();
  }

  qint64 SoundBytes() const { return QFileInfo(QDir(audio).filePath(id + u".wav"_s)).size(); }

  QString audio;
};

TEST_P(MeetingAgainstTheSystem, TheMeetingGoesOnHearingBothChannelsAndEndsWithItsRecordAndSound) {
  const SystemRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(RecordTheCall());
  const std::size_t linesBefore = Lines();
  const qint64 soundBefore = SoundBytes();
  const double changed = meetings->Run()->ClockSeconds();
  row.during(*this);
  ExpectBothChannelsHeardAfter(changed);
  EXPECT_TRUE(meetings->HearsOwner());
  EXPECT_GT(Lines(), linesBefore);
  EXPECT_GT(SoundBytes(), soundBefore) << "the sound is still written";

  ASSERT_NO_FATAL_FAILURE(EndTheMeeting());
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
