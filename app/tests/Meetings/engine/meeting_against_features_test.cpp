// Another feature asked for while a meeting records, one row each: the program started as its start
// starts it, a call application ("Zoom", playing through "Speakers") noticed and recorded from the
// tray while the owner speaks into "USB Mic". Each row checks that the meeting goes on hearing both
// channels, what became of the other feature, and that the meeting's end keeps its record and its
// one history entry.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <functional>

#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "program_meeting_rig.h"

namespace meeting_against_features_test {

using namespace Qt::StringLiterals;

class MeetingAgainstFeatures;
using FeatureStep = std::function<void(MeetingAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  FeatureStep during;      // the other feature asked for once both channels have been heard
  FeatureStep afterwards;  // what became of it once the meeting has ended
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

class MeetingAgainstFeatures : public ProgramMeetingRig, public testing::WithParamInterface<FeatureRow> {
 public:
  // A dictation's key (Ctrl+Alt and the letter) held and let go: the session is the meeting's, so
  // the press is set aside, said in the log.
  void HoldADictationsKey(UINT key, const char* role) {
    for (const UINT down : {UINT(VK_LCONTROL), UINT(VK_LMENU), key}) driver.Press(down);
    const QString told = u"надиктовка: нажатие «"_s + QString::fromLatin1(role) + u"» во время встречи проигнорировано"_s;
    EXPECT_TRUE(EventsUntil([&] { return Log().contains(told); })) << Log().toStdString();
    for (const UINT up : {key, UINT(VK_LMENU), UINT(VK_LCONTROL)}) driver.Release(up);
  }
  // The subtitles window's source button, and an item of its menu chosen.
  void ChooseInTheSourceMenu(const QString& name) {
    QMenu* menu = static_cast<SubtitleControl&>(*features.Subtitles).ShowSourceMenu(nullptr);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const auto item = std::ranges::find_if(items, [&](QAction* action) { return action->isEnabled() && action->text().startsWith(name); });
    ASSERT_NE(item, items.end()) << "the menu offers " << name.toStdString();
    (*item)->trigger();
  }
  bool OwnerHeardFrom(const std::u16string& device) const {
    return meetings->Run()->MicrophoneId() == QString::fromStdU16String(device);
  }
  // The owner's new microphone chosen in the source menu: the owner speaks into it from then on.
  void MoveTheOwnerToAnotherMicrophone() {
    const std::u16string headset = driver.AddMicrophone(u"Headset");
    ASSERT_NO_FATAL_FAILURE(ChooseInTheSourceMenu(u"Headset"_s));
    ASSERT_TRUE(EventsUntil([&] { return OwnerHeardFrom(headset); })) << Log().toStdString();
    microphone = headset;
    EXPECT_EQ(meetings->CaptureSource(), participants) << "the participants are heard as before";
  }
  // "No microphone" chosen in the source menu: the owner's channel stops while the participants
  // are still heard; the owner's microphone chosen there again brings the channel back.
  void SwitchTheOwnerOffAndOnAgain() {
    ASSERT_NO_FATAL_FAILURE(ChooseInTheSourceMenu(AppShell::InterfaceStrings().get_Item(u"menu.noMicrophone"_s)));
    ASSERT_TRUE(EventsUntil([&] { return !meetings->Run()->MicrophoneId(); })) << Log().toStdString();
    const double off = meetings->Run()->ClockSeconds();
    SpeakOnBothChannels();
    EXPECT_TRUE(EventsUntil([&] { return LinesFrom("participants", off) > 0; })) << Record().dump() << Log().toStdString();
    QElapsedTimer settle;  // a moment for the owner's lines, had the microphone still been heard
    settle.start();
    EventsUntil([&] { return LinesFrom("me", off) > 0 || settle.elapsed() > 1000; });
    EXPECT_EQ(LinesFrom("me", off), 0) << "nothing taken from the microphone switched off\n" << Record().dump();
    EXPECT_EQ(meetings->CaptureSource(), participants);
    ASSERT_NO_FATAL_FAILURE(ChooseInTheSourceMenu(u"USB Mic"_s));
    ASSERT_TRUE(EventsUntil([&] { return OwnerHeardFrom(microphone); })) << Log().toStdString();
  }
  void ExpectNoSourceSwitchFailed() { EXPECT_FALSE(Log().contains(u"источник встречи не сменился"_s)) << Log().toStdString(); }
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
    const auto meetingsRows =
        std::count_if(rows.begin(), rows.end(), [&](const QVariant& row) { return row.toMap().value(u"tag"_s) == id; });
    EXPECT_EQ(rows.size(), 2) << QJsonDocument::fromVariant(rows).toJson().toStdString();
    EXPECT_EQ(meetingsRows, 1) << QJsonDocument::fromVariant(rows).toJson().toStdString();
  }

 protected:
  void SetUp() override {
    ProgramMeetingRig::SetUp();
    StartProgram();
  }

  std::optional<AudioSource> participants;  // what the meeting heard the call from at first
};

TEST_P(MeetingAgainstFeatures, TheMeetingGoesOnAndTheOtherFeatureIsRefusedOrOpens) {
  const FeatureRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(RecordTheCall());
  participants = meetings->CaptureSource();
  const double asked = meetings->Run()->ClockSeconds();
  ASSERT_NO_FATAL_FAILURE(row.during(*this));
  ExpectBothChannelsHeardAfter(asked);
  ASSERT_NO_FATAL_FAILURE(EndTheMeeting());
  EXPECT_TRUE(EventsUntil([&] { return TranscriptStore().Load().size() == 1; }))
      << TranscriptStore().Load().join(u'\n').toStdString();
  row.afterwards(*this);
}

// Subtitles asked for during a meeting only hide and show its window: the meeting roads' desk test
// drives that cell. The source menu's move of the participants to another application is the
// meeting desk test's.
const FeatureRow kRows[] = {
    {"ThePlainDictationsKeyHeldDuringAMeeting", [](auto& rig) { rig.HoldADictationsKey('D', "plainDictation"); },
     [](auto& rig) { rig.ExpectNothingTyped(); }},
    {"TheTranslatedDictationsKeyHeldDuringAMeeting",
     [](auto& rig) { rig.HoldADictationsKey('T', "translatedDictation"); }, [](auto& rig) { rig.ExpectNothingTyped(); }},
    {"TheHistoryOpenedDuringAMeeting", [](auto& rig) { rig.OpenTheHistory(); },
     [](auto& rig) { rig.ExpectTheHistoryToListTheMeeting(); }},
    // The subtitles window's source menu belongs to the meeting while it runs: a microphone chosen
    // there moves only the owner's channel.
    {"TheSubtitlesSourceMenuMovesTheOwnerDuringAMeeting", [](auto& rig) { rig.MoveTheOwnerToAnotherMicrophone(); },
     [](auto& rig) { rig.ExpectNoSourceSwitchFailed(); }},
    {"TheSubtitlesSourceMenusNoMicrophoneDuringAMeeting", [](auto& rig) { rig.SwitchTheOwnerOffAndOnAgain(); },
     [](auto& rig) { rig.ExpectNoSourceSwitchFailed(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, MeetingAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace meeting_against_features_test
