// A meeting on the desk, recorded by the toy recogniser with its sound kept, meeting what a user
// can meet: another process, stopped in the middle of its write, holding the meetings' lock (what
// could not be stored is told, stored once the lock is free, and the sound stays whole in one
// copy), and the owner's microphone unplugged in the middle of the meeting.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <optional>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/SystemFailureException.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Speech/WaveFile.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace meeting_failures_desk_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class MeetingFailuresDeskTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    model.Install();
    for (const char* name : {"recordings", "recordings.lock", "transcripts.json", "meetings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    audio = AppFolders::InRoot(u"meeting-audio"_s);
    QFile::remove(audio);
    QDir(audio).removeRecursively();
    QDir().mkpath(audio);
    MeetingSettingsStore().SetChosenFolder(audio);
    MeetingSettingsStore().SetSavesAudio(true);
    consent = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();

    const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    const std::u16string speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(call.pid, speakers, speech);
    Field(u"");

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
    pump.setInterval(AppShell::PumpIntervalMs);
    QObject::connect(&pump, &QTimer::timeout, [this] { shell->PumpTick(); });
    pump.start();
  }
  void TearDown() override {
    pump.stop();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    meetings.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportConsentStore().Save(consent);
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    QDir(audio).removeRecursively();
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  Json Record() const { return MeetingStore().Load(id).value_or(Json::object()); }
  QString Named() const {
    const Json record = Record();
    const auto sound = record.find("audio");
    return sound != record.end() && sound->is_object() ? QString::fromStdString(sound->value("fileURL", "")) : QString();
  }
  bool HasLines() const { return !Record().value("lines", Json::array()).empty(); }
  QString Wav() const { return QDir(audio).filePath(id + u".wav"_s); }
  QString Lock() const { return AppFolders::InRoot(u"recordings.lock"_s); }
  void Ended() {
    auto& dictation = static_cast<ProgramDictation&>(*features.Dictation);
    ASSERT_TRUE(EventsUntil([&] { return dictation.State() == DictationSession::State::Idle; })) << Log().toStdString();
  }

  ToyModelFolder model;
  QString audio;
  bool consent = false;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<MeetingControl> meetings;
  QString id;
  QTimer pump;
};

// The lock is held as the meeting starts, so neither the sound's path nor the first lines reach
// the record, which the user is told; once the other process has gone, the record names the
// sound while the meeting still runs, as a program cut off then would leave it.
TEST_F(MeetingFailuresDeskTest, ASoundWhosePathCouldNotBeStoredAtTheStartIsNamedOnceTheLockIsFree) {
  std::optional<LockHeldElsewhere> held;
  held.emplace(Lock(), 40);
  ASSERT_TRUE(held->Held());
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return !meetings->StoreFailure().isEmpty(); })) << Log().toStdString();
  EXPECT_TRUE(meetings->StoreFailure().contains(u"recordings.lock: занят другим писателем"_s))
      << meetings->StoreFailure().toStdString();
  EXPECT_EQ(Named(), QString()) << Record().dump();

  held.reset();
  ASSERT_TRUE(EventsUntil([&] { return Named() == Wav() && HasLines(); })) << Record().dump() << Log().toStdString();
  meetings->ToggleMeeting();
  Ended();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  ASSERT_TRUE(EventsUntil([&] { return !MeetingStore().AudioPath(id).isEmpty() && Named() != Wav(); })) << Record().dump();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_FALSE(QFile::exists(Wav())) << "one copy of the sound";
}

// The lock is held for the whole meeting: the finished conversion cannot be attached, so the log
// says the sound stays in its WAV, which is whole, and the converted copy does not stay beside it.
TEST_F(MeetingFailuresDeskTest, AConversionThatCannotBeAttachedLeavesTheWavAlone) {
  const LockHeldElsewhere held(Lock(), 40);
  ASSERT_TRUE(held.Held());
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return QFileInfo(Wav()).size() > 44 + 32000; })) << QFileInfo(Wav()).size();
  meetings->ToggleMeeting();
  Ended();
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"звук встречи оставлен в WAV: "_s); })) << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(Log().contains(u"звук встречи оставлен в WAV: "_s + Lock() + u": занят другим писателем"_s))
      << Log().toStdString();
  EXPECT_GE(WaveFile::Read(Wav()).Samples.size(), 16000u);
  EXPECT_EQ(QDir(audio).entryList({id + u".*"_s}, QDir::Files), QStringList{id + u".wav"_s});
}

// The owner's only microphone goes away while the meeting records: once it stays away only the
// owner's channel ends, the user is told at once and the log says why, and the meeting goes on to
// its end with the participants' lines.
TEST_F(MeetingFailuresDeskTest, AMicrophoneUnpluggedInTheMeetingEndsOnlyTheOwnersChannelAndIsTold) {
  const std::u16string microphone = driver.AddMicrophone(u"Headset");
  driver.SetDefault(microphone);
  driver.Speak(microphone, std::vector<float>(16000 * 60, 0.0F));
  shell->Start();  // the tray, where the user is told
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return meetings->HearsOwner(); })) << Log().toStdString();

  driver.RemoveEndpoint(microphone);
  ASSERT_TRUE(EventsUntil([&] { return !meetings->HearsOwner() && Log().contains(u"встреча: свой голос не пишется — "_s); }))
      << Log().toStdString();
  const QString told = AppShell::InterfaceStrings().get_Item(u"meeting.ownMicrophoneLost.notification.title"_s);
  const auto balloons = [&] {
    QStringList shown;
    if (const auto tray = driver.TrayState()) {
      for (const desk::Balloon& balloon : tray->balloons) shown.append(QString::fromStdU16String(balloon.title));
    }
    return shown;
  };
  EXPECT_TRUE(EventsUntil([&] { return balloons().contains(told); })) << balloons().join(u'\n').toStdString();
  EXPECT_TRUE(meetings->Running()) << "the participants are still recorded";
  ASSERT_TRUE(EventsUntil([&] { return HasLines(); })) << Record().dump() << Log().toStdString();
  meetings->ToggleMeeting();
  Ended();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
}

// A desk without any microphone: the owner's channel says so and ends, and the meeting records the
// participants alone to its end.
TEST_F(MeetingFailuresDeskTest, AMeetingWithoutAMicrophoneRecordsTheParticipantsAlone) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString none = SystemFailureException::Refused(u"микрофона в системе не нашлось"_s).Message();
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"встреча: свой голос не пишется — "_s + none); })) << Log().toStdString();
  EXPECT_FALSE(meetings->HearsOwner());
  ASSERT_TRUE(EventsUntil([&] { return HasLines(); })) << Record().dump() << Log().toStdString();
  meetings->ToggleMeeting();
  Ended();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  const Json record = Record();
  for (const Json& line : record["lines"]) EXPECT_EQ(line.value("channel", ""), "participants") << record.dump();
}

}  // namespace meeting_failures_desk_test
