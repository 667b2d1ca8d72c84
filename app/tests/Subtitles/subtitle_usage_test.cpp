// A finished subtitles session in the usage counters: what its transcript is measured by, and one
// count per run, whoever saves it.
#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include "Dictation/DictationSession.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Foundation/UsageMetrics.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Subtitles/subtitle_fixtures.h"
#include "Web/UsageCounters.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;

Json UsageLine(const char* text, const char* language) {
  return Json{{"text", text}, {"language", language}, {"translated", nullptr}, {"translatedLanguage", nullptr}};
}

// Characters are counted as a reader sees them: the French line has 8 UTF-16 units, but two
// accented letters, a t, a space and an emoji make 5. The language with the most characters names
// the session, here 11 Russian against 2 English, while the total of 13 takes in both. A text
// without a language still counts.
TEST(SubtitleTranscriptMeasureTest, CountsTheTextsAndNamesTheLanguageThatSpokeMost) {
  const struct {
    const char* name;
    Json lines;
    UsageMetrics::SubtitleMeasure expected;
  } cases[] = {
      {"no lines", Json::array(), {0, u"unknown"_s}},
      {"not a list", Json(42), {0, u"unknown"_s}},
      {"one language", Json::array({UsageLine("Hello", "en"), UsageLine("again", "en")}), {10, u"en"_s}},
      {"the longer language wins", Json::array({UsageLine("Hi", "en"), UsageLine("Доброе утро", "ru")}), {13, u"ru"_s}},
      {"letters, not code units", Json::array({UsageLine("e\u0301te\u0301 😀", "fr")}), {5, u"fr"_s}},
      {"no language named", Json::array({UsageLine("Hello", "")}), {5, u"unknown"_s}},
      {"damaged lines add nothing",
       Json::array({Json(7), Json{{"text", 3}, {"language", "en"}}, Json::object(), UsageLine("Ok", "uk")}),
       {2, u"uk"_s}},
  };
  for (const auto& c : cases) {
    const UsageMetrics::SubtitleMeasure measured = UsageMetrics::SubtitleTranscript(c.lines);
    EXPECT_EQ(measured.Characters, c.expected.Characters) << c.name;
    EXPECT_EQ(measured.Language, c.expected.Language) << c.name;
  }
}

// The shell's control over a session without a microphone or a model: the test hands the run its
// final text itself.
class SubtitleUsageTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    UsageConsentStore().Save(true);
    session = SilentSession(inserter, profile.path());
    SubtitleControl::Wiring wiring;
    // The control gets a plain pointer; the fixture owns the session and has to keep it alive
    // longer than the control.
    wiring.Session = session.get();
    // The sleep gives the run a translation time with a known lower bound, which the test checks
    // as at least 30 ms.
    wiring.Translate = [](const QString&, const QString&, QString&) {
      QThread::msleep(30);
      return u"Hallo"_s;
    };
    wiring.FallbackTarget = [] { return u"de"_s; };
    // Notes the arguments and also passes them on to the real counters, so a test can check both
    // the call and what ends up in the stored window.
    wiring.CountSession = [this](double seconds, std::int32_t characters, const QString& source,
                                 const QString& target, double translateMs) {
      counted.push_back({seconds, characters, source, target, translateMs});
      counters.Subtitles(seconds, characters, source, target, translateMs);
    };
    control = std::make_unique<SubtitleControl>(strings, std::move(wiring));
  }
  // The order matters: work in the thread pool ends first, then the control goes, then the session
  // it points to. Resetting the control here also matters because its callback writes to the list
  // of counted sessions, which is declared last and would otherwise be destroyed before it.
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    control.reset();
    session.reset();
    DeskTest::TearDown();
  }

  // The arguments of one call to CountSession, in their order.
  struct Counted {
    double Seconds;
    std::int32_t Characters;
    QString Source;
    QString Target;
    double TranslateMs;
  };
  Strings strings = Strings::For(u"en"_s);
  UiaTextReader reader;
  // Takes the address of the reader, which is therefore declared before it.
  WindowsTextInserter inserter{&reader};
  UsageCounters counters;
  std::unique_ptr<DictationSession> session;
  std::unique_ptr<SubtitleControl> control;
  std::vector<Counted> counted;
};

TEST_F(SubtitleUsageTest, AStoppedRunIsCountedOnceWithItsSecondsLanguagesAndTranslationTime) {
  control->Toggle();
  SubtitlesRun* run = control->Run();
  ASSERT_NE(run, nullptr);
  run->SetTarget(u"de"_s);
  run->AcceptFinal(u"Good morning, everyone."_s);
  // Waits for both: the run has nothing left to do, and the translation has left a measured time.
  ASSERT_TRUE(EventsUntil([&] { return run->IsIdle() && run->TranslateMs() > 0; }));
  // Read before the stop, because the run belongs to the control and the test does not touch its
  // pointer afterwards.
  const double translateMs = run->TranslateMs();

  // The second toggle stops the run. The stop finishes later, so events are processed until none
  // is pending.
  control->Toggle();
  ASSERT_TRUE(EventsUntil([&] { return control->PendingStops() == 0; }));
  control->SaveForExit();  // the exit after the stop counts nothing more

  // Ends the test on a wrong count, since the lines below read the first entry.
  ASSERT_EQ(counted.size(), 1U);
  EXPECT_GE(counted[0].Seconds, 0.0);
  // The real length depends on the machine, so only a range is checked.
  EXPECT_LT(counted[0].Seconds, 30.0);
  // The source text with its spaces and punctuation has 23 characters; the translation is not
  // counted.
  EXPECT_EQ(counted[0].Characters, 23);
  EXPECT_EQ(counted[0].Source, u"en"_s);
  EXPECT_EQ(counted[0].Target, u"de"_s);
  EXPECT_DOUBLE_EQ(counted[0].TranslateMs, translateMs);
  EXPECT_GE(translateMs, 30.0);
  const Json window = UsageWindowStore().Load();
  // A missing key gives a null value, so the check fails with the stored window printed. The pair
  // is source then target, and its count of 1 shows that the exit stored no second session.
  EXPECT_EQ(window.value("subtitlesByPair", Json()), Json({{"en-de", 1}})) << window.dump();
}

}  // namespace
