// The small records of a dictation: usage timing shared between threads, the HUD's flashed
// message, the rule that drops a kept microphone, and what the records show in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "Dictation/DictationHudState.h"
#include "Dictation/DictationRecords.h"
#include "Dictation/MicrophoneCacheRule.h"

namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The injected clock returns the local `now`, so time moves only where the test adds to it, and
// the callables add to it themselves to give a stage its length without sleeping.
TEST(UsageSession, KeepsTheFirstStartAndTimesStagesEvenWhenTheyThrow) {
  std::chrono::nanoseconds now = 1s;
  UsageSession usage([&] { return now; });
  EXPECT_EQ(usage.Seconds(), 0) << "before the recording starts";
  usage.StartRecording();
  // The first start is at 1 s and the second at 1.02 s; had the second replaced the first, Seconds
  // would read 0 here.
  now += 20ms;
  usage.StartRecording();  // the run's own start, after the early capture's
  EXPECT_DOUBLE_EQ(usage.Seconds(), 0.02) << "the first start is kept";

  EXPECT_EQ(usage.Translate([&] {
    now += 30ms;
    return u"hello"_s;
  }),
            u"hello"_s);
  // Recognize lets the exception through to its caller, yet still books the 40 ms and raises
  // RecognitionFailed on the way out.
  EXPECT_THROW(usage.Recognize([&]() -> QString {
    now += 40ms;
    throw std::runtime_error("engine");
  }),
               std::runtime_error);
  EXPECT_TRUE(usage.RecognitionFailed);
  // The members go Recognize, Translate, Style whatever the order of the calls, so the 40 ms comes
  // first although the translation ran earlier.
  EXPECT_EQ(usage.FinishedStages(), (StageDurations{0.04, 0.03, 0})) << "a failed recognition still counts its time";

  UsageSession clean;
  clean.Recognize([] { return 1; });
  EXPECT_FALSE(clean.RecognitionFailed);
}

TEST(DictationHudState, AFlashedMessageEndsExactlyAtItsEnd) {
  DictationHudState hud;
  EXPECT_EQ(hud.CurrentMessage(0), std::nullopt);
  // Shown at 1000 for 4000, the message ends at 5000, and that end is exclusive: 4999 still shows
  // it.
  hud.Flash(u"Ничего не записано"_s, 1000, 4000);
  EXPECT_EQ(hud.CurrentMessage(4999), u"Ничего не записано"_s);
  EXPECT_EQ(hud.CurrentMessage(5000), std::nullopt);
  // Reading the message past its end also clears the member, so this check has to follow the call
  // at 5000.
  EXPECT_EQ(hud.Message, std::nullopt) << "forgotten, not just hidden";
}

// A kept microphone goes when its id is not among those present, or when a preferred device
// resolves again and differs from the kept one. `present` is the same in all rows, so the two rows
// with "usb" preferred and "built-in" kept differ only in `resolved`.
TEST(MicrophoneCacheRule, ShouldForget) {
  const QStringList present{u"usb"_s, u"built-in"_s};
  const struct {
    const char* name;
    QString preferred;
    std::optional<QString> cached;
    QString resolved;
    bool forget;
  } cases[] = {
      {"nothing kept, even after a change of preference", u"usb"_s, std::nullopt, u"usb"_s, false},
      {"the kept device is gone", u""_s, u"headset"_s, u"usb"_s, true},
      {"the system default kept and still present", u""_s, u"built-in"_s, u"built-in"_s, false},
      {"the chosen device came back", u"usb"_s, u"built-in"_s, u"usb"_s, true},
      {"the chosen device still absent", u"usb"_s, u"built-in"_s, u"built-in"_s, false},
      {"the chosen device is the kept one", u"usb"_s, u"usb"_s, u"usb"_s, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MicrophoneCacheRule::ShouldForget(c.preferred, c.cached, present, c.resolved), c.forget) << c.name;
  }
  EXPECT_TRUE(MicrophoneCacheRule::ShouldForget(u""_s, u"USB"_s, present, u""_s)) << "ids compare exactly";
}

TEST(DictationRecords, CompareByMembersAndLogNoDictatedWords) {
  EXPECT_EQ((Polished{u"a"_s, u""_s, false}), (Polished{u"a"_s, u""_s, false}));
  EXPECT_NE((Polished{u"a"_s, u""_s, false}), (Polished{u"a"_s, u""_s, true}));
  // The text is logged by its length alone: "secret words" has 12 characters.
  EXPECT_EQ((Polished{u"secret words"_s, u"offline"_s, false}).ToString(),
            u"Polished { Text = длина 12, TranslationFailure = offline, Translated = False }"_s);

  const auto session = std::make_shared<UsageSession>();
  const UsageOptions options{u"plainDictation"_s, u"none"_s, u"en"_s, {u"ru"_s, u"en"_s}};
  const InsertionDetails details{session, options, u"raw words"_s, false, false, 0.25, false, {0.5, 0, 0}};
  EXPECT_EQ(details, (InsertionDetails{session, options, u"raw words"_s, false, false, 0.25, false, {0.5, 0, 0}}));
  // The fresh session holds the same values as the first, but the shared pointers differ, and that
  // alone makes the details unequal.
  EXPECT_NE(details, (InsertionDetails{std::make_shared<UsageSession>(), options, u"raw words"_s, false, false, 0.25,
                                       false, {0.5, 0, 0}}))
      << "sessions compare by identity";
  const QString logged = details.ToString();
  EXPECT_FALSE(logged.contains(u"raw words"_s));
  EXPECT_TRUE(logged.contains(u"Latency = 0.25"_s));
  EXPECT_TRUE(logged.contains(u"StageDurations { Recognize = 0.5, Translate = 0, Style = 0 }"_s));
}

}  // namespace
