// What the machine does while a meeting's sound plays in the history, one row each: the program
// started as its start starts it, the history open on the first meeting's audio tab. The sound
// plays on from where it was heard, through whatever output the system gives it now, and the
// window's button still says it plays.
#include <gtest/gtest.h>

#include <functional>

#include "history_playback_rig.h"

namespace history_playback_against_the_system_test {

class HistoryPlaybackAgainstTheSystem;
using SystemStep = std::function<void(HistoryPlaybackAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep during;  // what the system does while the sound plays
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class HistoryPlaybackAgainstTheSystem : public HistoryPlaybackRig, public testing::WithParamInterface<SystemRow> {};

TEST_P(HistoryPlaybackAgainstTheSystem, TheSoundPlaysOnWhereItWasHeard) {
  ASSERT_NO_FATAL_FAILURE(PlayTheFirst());
  GetParam().during(*this);
  ExpectPlayingOn(first);
  EXPECT_TRUE(MeetingStore().Has(second));
}

const SystemRow kRows[] = {
    {"TheOutputDeviceChangedWhileItPlays", [](auto& rig) { rig.Desk().SetDefault(rig.Desk().AddSpeakers(u"Headphones")); }},
    {"TheOutputDeviceRemovedWhileItPlays",
     [](auto& rig) {
       const std::u16string headphones = rig.Desk().AddSpeakers(u"Headphones");
       rig.Desk().SetDefault(headphones);
       rig.Desk().RemoveEndpoint(headphones);
     }},
    {"TheSessionLockedAndUnlockedWhileItPlays",
     [](auto& rig) {
       rig.Desk().LockSession();
       rig.Desk().UnlockSession();
     }},
    {"SleepAndWakeWhileItPlays",
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, HistoryPlaybackAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace history_playback_against_the_system_test
