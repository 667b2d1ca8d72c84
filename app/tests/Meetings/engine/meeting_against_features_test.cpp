// Another feature asked for while a meeting records, one row each: the program started as its start
// starts it, a call application ("Zoom", playing through "Speakers") noticed and recorded from the
// tray while the owner speaks into "USB Mic". Each row checks that the meeting goes on hearing both
// channels, what became of the other feature, and that the meeting's end keeps its record and its
// one history entry.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <functional>

#include "Dictation/engine/program_dictation_rig.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "test_files.h"

namespace meeting_against_features_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;
using State = DictationSession::State;

class MeetingAgainstFeatures;
using FeatureStep = std::function<void(MeetingAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  FeatureStep during;      // the other feature asked for once both channels have been heard
  FeatureStep afterwards;  // what became of it once the meeting has ended
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

class MeetingAgainstFeatures : public ProgramDictationRig, public testing::WithParamInterface<FeatureRow> {
 public:
  // A dictation's key (Ctrl+Alt and the letter) held and let go: the session is the meeting's, so
  // the press is set aside, said in the log.
  void HoldADictationsKey(UINT key, const char* role) {
    for (const UINT down : {UINT(VK_LCONTROL), UINT(VK_LMENU), key}) driver.Press(down);
    const QString told = u"надиктовка: нажатие «"_s + QString::fromLatin1(role) + u"» во время встречи проигнорировано"_s;
    EXPECT_TRUE(EventsUntil([&] { return Log().contains(told); })) << Log().toStdString();
    for (const UINT up : {key, UINT(VK_LMENU), UINT(VK_LCONTROL)}) driver.Release(up);
  }
  void ExpectNothingTyped() { EXPECT_EQ(FieldText(), QString()) << "no dictation typed into the field"; }
  void OpenTheHistory() { shell->OnAction(u"recentTranscriptions"_s); }
  // The window opened during the meeting lists it once asked for again, as the tray does: the
  // meeting itself and its channel's text, each once.
  void ExpectTheHistoryToListTheMeeting() {
    HistoryWindow* history = features.Looks.History();
    ASSERT_NE(history, nullptr) << "the history opened during the meeting";
    OpenTheHistory();
    EXPECT_EQ(features.Looks.History(), history);
    const QVariantList rows = history->Root()->property("rows").toList();
    const auto meetingsRows = std::count_if(rows.begin(), rows.end(), [&](const QVariant& row) { return row.toMap().value(u"tag"_s) == id; });
    EXPECT_EQ(rows.size(), 2) << QJsonDocument::fromVariant(rows).toJson().toStdString();
    EXPECT_EQ(meetingsRows, 1) << QJsonDocument::fromVariant(rows).toJson().toStdString();
  }

 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    StartProgram();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
  }
  void TearDown() override {
    if (meetings && meetings->Running()) shell->OnAction(u"recordMeeting"_s);
    EventsUntil([&] { return Session().CurrentState() == State::Idle; });
    meetings.reset();
    ProgramDictationRig::TearDown();
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    OnboardingStore().Reset();
  }

  // A few seconds of the call and of the owner, the owner's phrase played backwards so that the
  // two channels do not hear the same words.
  void SpeakOnBothChannels() {
    std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min<std::size_t>(speech.size(), 5 * 16000));
    driver.StopApp(call.pid);
    driver.PlayFromApp(call.pid, speakers, speech);
    driver.Speak(microphone, std::vector<float>(speech.rbegin(), speech.rend()));
  }
  Json Record() const { return MeetingStore().Load(id).value_or(Json::object()); }
  // The lines of a channel that begin at or after a moment of the meeting clock.
  int LinesFrom(const char* channel, double seconds) const {
    int count = 0;
    for (const Json& line : Record().value("lines", Json::array())) {
      count += line.value("channel", "") == channel && line.value("startOffset", 0.0) >= seconds ? 1 : 0;
    }
    return count;
  }

  std::u16string speakers;
  desk::App call;
  std::shared_ptr<MeetingControl> meetings;
  QString id;
};

TEST_P(MeetingAgainstFeatures, TheMeetingGoesOnAndTheOtherFeatureIsRefusedOrOpens) {
  const FeatureRow& row = GetParam();
  call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
  SpeakOnBothChannels();
  meetings->ObserveMeetings();  // as the pump's next observation would
  ASSERT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running()) << Log().toStdString();
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesFrom("participants", 0) > 0 && LinesFrom("me", 0) > 0; }))
      << Record().dump() << Log().toStdString();

  const double asked = meetings->Run()->ClockSeconds();
  row.during(*this);
  SpeakOnBothChannels();
  EXPECT_TRUE(EventsUntil([&] { return LinesFrom("participants", asked) > 0 && LinesFrom("me", asked) > 0; }))
      << Record().dump() << Log().toStdString();
  EXPECT_TRUE(meetings->Running()) << "the meeting goes on";
  EXPECT_EQ(Session().CurrentState(), State::Recording);

  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  EXPECT_TRUE(EventsUntil([&] { return TranscriptStore().Load().size() == 1; }))
      << TranscriptStore().Load().join(u'\n').toStdString();
  row.afterwards(*this);
}

// Subtitles asked for during a meeting only hide and show its window: the meeting roads' desk test
// drives that cell.
const FeatureRow kRows[] = {
    {"ThePlainDictationsKeyHeldDuringAMeeting", [](auto& rig) { rig.HoldADictationsKey('D', "plainDictation"); },
     [](auto& rig) { rig.ExpectNothingTyped(); }},
    {"TheTranslatedDictationsKeyHeldDuringAMeeting",
     [](auto& rig) { rig.HoldADictationsKey('T', "translatedDictation"); }, [](auto& rig) { rig.ExpectNothingTyped(); }},
    {"TheHistoryOpenedDuringAMeeting", [](auto& rig) { rig.OpenTheHistory(); },
     [](auto& rig) { rig.ExpectTheHistoryToListTheMeeting(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, MeetingAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace meeting_against_features_test
