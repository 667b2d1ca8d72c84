// The wizard's pure parts: the sprout's stem, the automatic advance, the choice of screens out of
// the core's steps, and the progress file.
#include <gtest/gtest.h>

#include <vector>

#include "Onboarding/LogoGeometry.h"
#include "Onboarding/OnboardingAutoAdvance.h"
#include "Onboarding/OnboardingScreens.h"
#include "Onboarding/OnboardingStore.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Growth is clamped to 0.05 at the low end and 1 at the high end, so 0 and -1 both draw the stub
// and 2 draws the full stem.
TEST(LogoGeometryTest, TheStemGrowsWithinItsClampAndTheDrawingGrowsBelow64) {
  const QString stub = LogoGeometry::Stem(0.05);
  EXPECT_EQ(LogoGeometry::Stem(0), stub);
  EXPECT_EQ(LogoGeometry::Stem(-1), stub);
  EXPECT_EQ(LogoGeometry::Stem(2), LogoGeometry::Stem(1));
  EXPECT_EQ(LogoGeometry::Stem(1), u"M 29,45 Q 31.9,61.9 41.3,76.2"_s);
  // The half-grown stem is the first half of the full curve, not a scaled copy. Its control point
  // is the midpoint of 29,45 and 31.9,61.9, which is 30.45,53.45, and its end is the full curve's
  // point at 0.5.
  EXPECT_EQ(LogoGeometry::Stem(0.5), u"M 29,45 Q 30.45,53.45 33.525,61.25"_s);
  // The bottom is the stem's end plus 2.1, but at least 64. At 0.5 the end is 61.25, giving 63.35,
  // so 64 holds; at 0.75 it is 68.8875, giving 70.9875; at 1 it is 76.2, giving 78.3.
  const struct {
    double growth;
    double bottom;
  } cases[] = {{0, 64}, {0.5, 64}, {0.75, 70.9875}, {1, 78.3}, {3, 78.3}};
  for (const auto& c : cases) EXPECT_NEAR(LogoGeometry::Bottom(c.growth), c.bottom, 1e-9) << c.growth;
}

// A scheduler that keeps the actions for the test to run.
struct ManualScheduler {
  std::vector<OnboardingAutoAdvance::Action> due;
  // The returned function holds `this`, so the ManualScheduler must outlive the
  // OnboardingAutoAdvance that uses it; the test declares it first.
  OnboardingAutoAdvance::Scheduler Scheduler() {
    return [this](std::chrono::milliseconds delay, OnboardingAutoAdvance::Action action) {
      EXPECT_EQ(delay, OnboardingAutoAdvance::kDelay);
      due.push_back(std::move(action));
    };
  }
  void RunAll() {
    // The list is emptied before the actions run, so one that schedules again adds to a fresh list
    // instead of changing the one being walked, and the test can see it there.
    for (auto& action : std::exchange(due, {})) action();
  }
};

TEST(OnboardingAutoAdvanceTest, OneAdvancePerSuccessAndCancelledByOtherAnswers) {
  ManualScheduler timer;
  OnboardingAutoAdvance autoAdvance(timer.Scheduler());
  int advances = 0;
  bool still = true;
  const auto stillApplies = [&still] { return still; };
  const auto advance = [&advances] { ++advances; };

  EXPECT_EQ(autoAdvance.After(true, false, stillApplies, advance), AutoAdvanceOutcome::Scheduled);
  // The answer is Scheduled again although nothing new is queued: it tells that an advance is
  // pending, not that this call added one.
  EXPECT_EQ(autoAdvance.After(true, false, stillApplies, advance), AutoAdvanceOutcome::Scheduled);
  EXPECT_EQ(timer.due.size(), 1u);
  timer.RunAll();
  EXPECT_EQ(advances, 1);

  // Held and None in between cancel it; a later tick of the old one does nothing.
  for (const auto& [applies, hold, outcome] : {std::tuple{true, true, AutoAdvanceOutcome::Held},
                                              std::tuple{false, false, AutoAdvanceOutcome::None}}) {
    // Each round first schedules an advance, then gives an answer that cancels it. The scheduler
    // cannot take its action back, so RunAll still calls it and it must find itself out of date.
    autoAdvance.After(true, false, stillApplies, advance);
    EXPECT_EQ(autoAdvance.After(applies, hold, stillApplies, advance), outcome);
    EXPECT_FALSE(autoAdvance.Pending());
    timer.RunAll();
  }
  autoAdvance.After(true, false, stillApplies, advance);
  autoAdvance.Cancel();
  timer.RunAll();
  // Still 1 from the first success: this one check covers both rounds of the loop and the explicit
  // Cancel.
  EXPECT_EQ(advances, 1);

  // No longer wanted when the time comes: nothing, and nothing retried.
  autoAdvance.After(true, false, stillApplies, advance);
  // The condition is asked when the action runs, not when it is scheduled, so changing it in
  // between is enough to stop the advance.
  still = false;
  timer.RunAll();
  EXPECT_EQ(advances, 1);
  EXPECT_TRUE(timer.due.empty());
}

// The order matters, as searches and positions follow it. "languages", "tour" and "about" have no
// screen, and "permissions" has one only when asked for.
const QStringList kSteps{u"account"_s, u"languages"_s, u"permissions"_s, u"tryout"_s,
                         u"usage"_s,   u"tour"_s,      u"about"_s,       u"done"_s};

// The search begins at the given step itself, so "account" lands on "account". Without
// permissions, "languages" going forward passes two steps to reach "tryout", and going back it
// reaches "account". A step not in the list gives an empty string.
TEST(OnboardingScreensTest, LandingPassesOverStepsWithoutAScreen) {
  const struct {
    const char* step;
    bool permissions;
    bool forward;
    const char* landing;
  } cases[] = {
      {"account", false, true, "account"},       {"languages", false, true, "tryout"},
      {"languages", true, true, "permissions"},  {"permissions", false, true, "tryout"},
      {"tour", false, true, "done"},             {"about", false, true, "done"},
      {"languages", false, false, "account"},    {"tour", false, false, "usage"},
      {"unknown", false, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnboardingScreens::Landing(kSteps, QString::fromLatin1(c.step), c.permissions, c.forward),
              QString::fromLatin1(c.landing))
        << c.step << " " << c.permissions << " " << c.forward;
  }
  // From the end with nothing after it, the search turns round.
  EXPECT_EQ(OnboardingScreens::Landing({u"done"_s, u"about"_s}, u"about"_s, false, true), u"done"_s);
  // With no screen in either direction the search ends with an empty string instead of going round
  // for ever.
  EXPECT_EQ(OnboardingScreens::Landing({u"tour"_s, u"about"_s}, u"about"_s, false, true), QString());
}

TEST(OnboardingScreensTest, PositionCountsPermissionsOnlyWhileShownAndTryoutHoldsLaterSteps) {
  // Positions count from 1 over the steps with a screen: account, tryout, usage, done make tryout
  // 2 of 4, and permissions before it makes it 3 of 5. A step without a screen gets 0, with the
  // total unchanged.
  EXPECT_EQ(OnboardingScreens::Position(kSteps, u"tryout"_s, false), std::pair(2, 4));
  EXPECT_EQ(OnboardingScreens::Position(kSteps, u"tryout"_s, true), std::pair(3, 5));
  EXPECT_EQ(OnboardingScreens::Position(kSteps, u"tour"_s, false), std::pair(0, 4));
  for (const char* later : {"usage", "tour", "done"}) {
    // With false as the last argument, a step after the try-out falls back to it; an earlier one
    // such as "account" is kept.
    EXPECT_EQ(OnboardingScreens::ResumeAfterTryout(kSteps, QString::fromLatin1(later), false), u"tryout"_s) << later;
    EXPECT_EQ(OnboardingScreens::ResumeAfterTryout(kSteps, QString::fromLatin1(later), true), QString::fromLatin1(later));
  }
  EXPECT_EQ(OnboardingScreens::ResumeAfterTryout(kSteps, u"account"_s, false), u"account"_s);
  EXPECT_FALSE(OnboardingScreens::Satisfied(u"account"_s, false));
  EXPECT_TRUE(OnboardingScreens::Satisfied(u"usage"_s, false));
}

class OnboardingStoreTest : public InTemporaryFolder {};

TEST_F(OnboardingStoreTest, BlankSavesKeepTheFileAndLoadTrims) {
  const OnboardingStore store(Path("onboarding.txt"));
  EXPECT_EQ(store.Load(), QString());
  store.Save(u"tour\n"_s);
  EXPECT_EQ(store.Load(), u"tour"_s);
  store.Save(u"  "_s);
  // The bytes are read directly because Load trims: they show that Save writes the newline as
  // given and that the blank save left the file alone.
  EXPECT_EQ(ReadBytes(Path("onboarding.txt")), "tour\n");
  store.Reset();
  // The second call finds no file left to remove and must pass quietly.
  store.Reset();
  EXPECT_EQ(store.Load(), QString());
  // A folder in the file's place reads as no progress and a write to it is ignored.
  QDir().mkpath(Path("blocked.txt"));
  const OnboardingStore blocked(Path("blocked.txt"));
  blocked.Save(u"usage"_s);
  EXPECT_EQ(blocked.Load(), QString());
}

}  // namespace
