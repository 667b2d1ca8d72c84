#include <QCoro/QCoroTask>

#include "Windows/KeyHold.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

using KeyHoldTest = DeskTest;

TEST_F(KeyHoldTest, WaitForReleaseGivesUpAfterAboutTwoSeconds) {
  int asked = 0;
  const auto instant = [](int) -> QCoro::Task<> { co_return; };
  EXPECT_FALSE(QCoro::waitFor(HeldModifiers::WaitForRelease([&] { return ++asked > 0; }, instant)));
  EXPECT_EQ(asked, 101);
  EXPECT_TRUE(QCoro::waitFor(HeldModifiers::WaitForRelease([] { return false; }, instant)));

  driver.Press(VK_LSHIFT);
  EXPECT_TRUE(HeldModifiers::Any());
  EXPECT_TRUE(HotkeyHold::PhysicallyHeld(KeyCombo{std::nullopt, ComboShift}));
  EXPECT_FALSE(HotkeyHold::PhysicallyHeld(KeyCombo{'D', ComboShift}));
  driver.Release(VK_LSHIFT);
  EXPECT_FALSE(HeldModifiers::Any());
}

TEST_F(KeyHoldTest, OneSamplePerPollIntervalAndForcedModesInBetween) {
  const auto interval =
      static_cast<std::int64_t>(CoreBridge::DictationPressConstants().PollIntervalSeconds * 1000);
  ASSERT_GT(interval, 20);
  int asked = 0;
  bool held = true;
  HotkeyHold hold(KeyCombo{'D', ComboAlt | ComboControl}, 1000, [&](const KeyCombo&) {
    ++asked;
    return held;
  });
  hold.Sample(1000, false);
  EXPECT_EQ(asked, 1);
  hold.Sample(1020, false);  // before the next sample time: the last mode, nothing asked
  EXPECT_EQ(asked, 1);
  hold.Sample(1020, true);  // forced: the mode is asked again, no sample recorded
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(hold.ReleasedAt(), std::nullopt);
  held = false;
  hold.Sample(1000 + interval, false);
  EXPECT_EQ(hold.ReleasedAt(), 1000 + interval);
  hold.Sample(1000 + 2 * interval, false);
  EXPECT_EQ(hold.ReleasedAt(), 1000 + interval);  // the first time it was found up
}

}  // namespace
