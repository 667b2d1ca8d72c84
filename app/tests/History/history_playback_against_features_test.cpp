// What the user does while a meeting's sound plays in the history, one row each: the program
// started as its start starts it, the history open on the first meeting's audio tab. Each row
// checks which sound plays afterwards, that the window says so on its button, and that no
// meeting or recording goes but the one the user deleted.
#include <gtest/gtest.h>

#include <functional>

#include "await_task.h"
#include "history_playback_rig.h"

namespace history_playback_against_features_test {

class HistoryPlaybackAgainstFeatures;
using PlaybackStep = std::function<void(HistoryPlaybackAgainstFeatures&)>;

enum class Heard { TheFirst, TheSecond, Nothing };

struct PlaybackRow {
  const char* name;
  PlaybackStep during;  // what the user does while the first meeting's sound plays
  Heard heard;          // the sound that plays afterwards
  bool firstDeleted = false;
};

void PrintTo(const PlaybackRow& row, std::ostream* out) { *out << row.name; }

class HistoryPlaybackAgainstFeatures : public HistoryPlaybackRig, public testing::WithParamInterface<PlaybackRow> {};

TEST_P(HistoryPlaybackAgainstFeatures, OneSoundPlaysAsTheWindowSaysAndNothingButTheDeletedGoes) {
  const PlaybackRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(PlayTheFirst());
  row.during(*this);
  if (HasFatalFailure()) return;

  switch (row.heard) {
    case Heard::TheFirst: ExpectPlayingOn(first); break;
    case Heard::TheSecond: ExpectPlayingOn(second); break;
    case Heard::Nothing:
      ASSERT_NE(History(), nullptr);
      EXPECT_FALSE(History()->Player().IsPlaying());
      EXPECT_EQ(History()->Player().Length(), 0.0) << "no file held";
      EXPECT_TRUE(!History()->Root()->property("audioPaneVisible").toBool() ||
                  History()->Root()->property("playIcon").toString() == QStringLiteral("play"))
          << "no button says a sound plays";
      break;
  }
  EXPECT_EQ(MeetingStore().Has(first), !row.firstDeleted);
  EXPECT_EQ(QFileInfo::exists(AudioOf(first)), !row.firstDeleted) << "a deleted meeting takes its managed sound along";
  EXPECT_EQ(Listed(*History(), first), !row.firstDeleted);
  EXPECT_TRUE(MeetingStore().Has(second));
  EXPECT_TRUE(QFileInfo::exists(AudioOf(second)));
  EXPECT_TRUE(Listed(*History(), second));
}

const PlaybackRow kRows[] = {
    {"AMeetingRecordedFromTheTrayWhileTheSoundPlays", [](auto& rig) { rig.RecordAMeetingFromTheTray(); }, Heard::TheFirst},
    {"AnotherMeetingsSoundPlayedWhileOnePlays", [](auto& rig) { rig.PlayFromTheAudioTab(rig.second); }, Heard::TheSecond},
    // The window lets the file go before the meeting is forgotten with it.
    {"TheMeetingDeletedWhileItsSoundPlays",
     [](auto& rig) {
       rig.History()->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
       Await(rig.History()->OnDeleteMeeting());
       EXPECT_TRUE(EventsUntil([&] { return rig.History()->ShownMeeting() == rig.second; })) << "the next meeting is shown";
     },
     Heard::Nothing, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, HistoryPlaybackAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<PlaybackRow>& info) { return std::string(info.param.name); });

}  // namespace history_playback_against_features_test
