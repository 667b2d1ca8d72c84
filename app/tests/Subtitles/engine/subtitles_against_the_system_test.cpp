// What the system does while live subtitles run, one row each: the program started as its start
// starts it, subtitles of "USB Mic" or of a player's sound turned on from the tray. Each row checks
// that once the sound is back the window shows new lines from a session that records, or, when
// the source stayed away too long, that the subtitles ended keeping what they heard; where the
// source goes, the window says why in the words the system gives. Never a window that looks as if
// it listens while nothing is heard.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include <functional>

#include "Dictation/engine/program_dictation_rig.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "await_task.h"
#include "test_files.h"

namespace subtitles_against_the_system_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class SubtitlesAgainstTheSystem;
using SystemStep = std::function<void(SubtitlesAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  bool ofTheApplication;  // subtitles of the player's sound; else of the default microphone
  SystemStep goes;        // the source goes away, or the system does something around it
  SystemStep comesBack = {};
  const char16_t* told = nullptr;  // the problem the window tells while the source is away, as a text key
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class SubtitlesAgainstTheSystem : public ProgramDictationRig, public testing::WithParamInterface<SystemRow> {
 public:
  void WaitUntilTheCaptureGivesUp() {
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"не ожил"_s); })) << Log().toStdString();
  }
  void ClosePlayer() { driver.CloseApp(player); }
  void StartPlayer() { player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"}); }

 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    StartPlayer();
    StartProgram();
    subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  }
  void TearDown() override {
    if (subtitles && subtitles->Exists()) shell->OnAction(u"subtitlesToggle"_s);
    EventsUntil([&] { return subtitles->PendingStops() == 0; });
    subtitles.reset();
    OnboardingStore().Reset();
    ProgramDictationRig::TearDown();
  }

  // A few seconds of speech from the source of the row.
  void Speak(bool ofTheApplication) {
    std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min<std::size_t>(speech.size(), 6 * 16000));
    if (!ofTheApplication) {
      driver.Speak(microphone, speech);
      return;
    }
    driver.StopApp(player.pid);
    // The player stays playing (silence) after the speech, as a video between its lines does.
    speech.resize(speech.size() + 30 * 16000, 0.0F);
    driver.PlayFromApp(player.pid, speakers, speech);
  }
  int Shown() const { return subtitles->Window() ? subtitles->Window()->LineCount() : 0; }
  QString Notice() const {
    QQuickItem* root = subtitles->Window() ? subtitles->Window()->Element(u"Root"_s) : nullptr;
    return root && root->property("noticeVisible").toBool() ? root->property("noticeText").toString() : QString();
  }

  std::u16string speakers;
  desk::App player;
  std::shared_ptr<SubtitleControl> subtitles;
};

TEST_P(SubtitlesAgainstTheSystem, LinesComeAgainOnceTheSoundIsBackOrTheSubtitlesEndSayingWhy) {
  const SystemRow& row = GetParam();
  if (row.ofTheApplication) subtitles->Source = AudioSource::Application{u"Player.exe"_s, u"Player"_s};
  Speak(row.ofTheApplication);
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(EventsUntil([&] { return Shown() > 0; })) << Log().toStdString();
  const int before = Shown();

  row.goes(*this);
  if (row.told) {
    const QString told = AppShell::InterfaceStrings().get_Item(QString::fromUtf16(row.told));
    EXPECT_TRUE(EventsUntil([&] { return Notice() == told || !subtitles->Exists(); })) << Notice().toStdString();
  }
  if (row.comesBack) row.comesBack(*this);
  Speak(row.ofTheApplication);
  ASSERT_TRUE(EventsUntil([&] { return Shown() > before || !subtitles->Exists(); })) << Log().toStdString();
  if (subtitles->Exists()) {
    EXPECT_EQ(Session().CurrentState(), State::Recording) << Log().toStdString();
    EXPECT_EQ(Notice(), QString()) << "the lines are back";
    shell->OnAction(u"subtitlesToggle"_s);
  } else {
    EXPECT_NE(row.told, nullptr) << "only a source that stayed away ends them" << Log().toStdString();
  }
  ASSERT_TRUE(EventsUntil([&] { return !subtitles->Exists() && subtitles->PendingStops() == 0; }));
  EXPECT_EQ(TranscriptStore().Load().size(), 1) << "what was heard is in the history";
}

// The player closing and coming back within the source watch's look, and the microphone going
// while another stays, are the live subtitles' desk test's.
const SystemRow kRows[] = {
    {"TheMicrophoneRemovedAndPluggedBack", false, [](auto& rig) { rig.RemoveMicrophone(); },
     [](auto& rig) { rig.PlugMicrophoneBack(); }, u"subtitle.microphoneDisconnected"},
    // Back only once the capture has given up: nothing reopens the session, so the subtitles end.
    {"TheMicrophonePluggedBackAfterItsCaptureGaveUp", false,
     [](auto& rig) {
       rig.RemoveMicrophone();
       rig.WaitUntilTheCaptureGivesUp();
     },
     [](auto& rig) { rig.PlugMicrophoneBack(); }, u"subtitle.microphoneDisconnected"},
    {"TheApplicationClosedAndStartedAgain", true, [](auto& rig) { rig.ClosePlayer(); },
     [](auto& rig) { rig.StartPlayer(); }, u"subtitle.applicationEnded"},
    {"TheSessionLockedAndUnlocked", false,
     [](auto& rig) {
       rig.Desk().LockSession();
       rig.Desk().UnlockSession();
     }},
    {"SleepAndResume", false,
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, SubtitlesAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace subtitles_against_the_system_test
