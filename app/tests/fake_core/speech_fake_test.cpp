// The speech road over a core that answers what each test sets: the sliding window's decisions
// (steps, refusals, cuts, forced cuts, finishing, pause release), the run's pump and a capture that
// dies, the whole pass's deadline, and how the speech wrappers read odd answers.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <future>
#include <mutex>

#include "Foundation/CoreBridge/AudioFade.h"
#include "Foundation/CoreBridge/DictationAudio.h"
#include "Foundation/CoreBridge/LiveDictationText.h"
#include "Foundation/CoreBridge/LiveTextAndInputGain.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Speech/DictationRun.h"
#include "Speech/DictationWholePass.h"
#include "Speech/SlidingWindow.h"
#include "Speech/SpeakerEmbedder.h"
#include "Speech/TranscriptTimeline.h"
#include "fake_core/fake_core_control.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

// Writes a roll answer: Roll(32000, 2, "cut") says to cut 32000 samples and freeze 2 words. The
// text lives in one static string, so the returned pointer holds only until the next call, and the
// result should be handed on at once. The reason is inserted without escaping.
const char* Roll(int cut, int freeze, const char* reason) {
  static std::string answer;
  answer = R"({"cutSamples":)" + std::to_string(cut) + R"(,"freezeWords":)" + std::to_string(freeze) +
           R"(,"reason":")" + reason + R"(","parses":[]})";
  return answer.c_str();
}

// A window over a scripted parse that always hears the same words, with every core answer set to
// a plain default the test then changes.
class ScriptedWindow : public ::testing::Test {
 protected:
  // Answers are set through a free function and not kept in the fixture, so each test starts by
  // setting them again. By default nothing is confirmed, nothing is cut and no pause words are
  // released. A test that wants other answers changes them afterwards, and sets its options before
  // calling Make.
  void SetUp() override {
    SetFakeAnswer("pelko_sliding_window_stable_rounds", R"({"stableRounds":2})");
    SetFakeAnswer("pelko_sliding_window_confirm", R"({"confirmed":"","volatile":"one two three","confirmedWords":0})");
    SetFakeAnswer("pelko_sliding_window_roll", Roll(0, 0, "noSilenceBoundary"));
    SetFakeAnswer("pelko_secretary_pause_release", R"({"append":[],"released":0})");
    SetFakeAnswer("pelko_bug_report_constants", R"({"keepAudioSeconds":600})");
    SetFakeAnswer("pelko_quiet_mic_constants", R"({"windowSeconds":2,"frameSeconds":0.1})");
    SetFakeAnswer("pelko_capture_tail_constants",
                  R"({"graceSeconds":0.3,"extraMaxSeconds":1,"silenceSeconds":0.5,"frameSeconds":0.1})");
    SetFakeAnswer("pelko_without_foreign_signatures", R"({"text":"polished"})");
    // Each mark is stored as "label: text", the form that Marked looks for.
    options.Mark = [this](const QString& label, const QString& text) { marks.append(label + u": "_s + text); };
  }

  // A capture failure handler that keeps each failure's text.
  static std::function<void(std::exception_ptr)> Collect(std::vector<std::string>& failures) {
    // An exception_ptr can only be read by throwing it again. The list is held by reference and
    // must outlive the run that owns the handler. Something not derived from std::exception would
    // pass through.
    return [&failures](std::exception_ptr failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        failures.emplace_back(error.what());
      }
    };
  }

  // Replaces any earlier window but does not reset the parse counter or the marks, so a test that
  // calls it twice goes on counting from where it was.
  SlidingWindow& Make() {
    window = std::make_unique<SlidingWindow>(
        [this](const std::vector<float>& samples) {
          ++parses;
          parsedSamples = samples.size();
          return heard;
        },
        options);
    return *window;
  }

  // Feeds a chunk of constant sound and passes on the window's answer, which is true when the text
  // changed. Tests count 16000 samples as one second.
  bool Feed(std::size_t count) {
    const std::vector<float> chunk(count, 0.1f);
    return window->Accept(chunk.data(), static_cast<std::int32_t>(chunk.size()));
  }

  bool Marked(const QString& label) const {
    return std::any_of(marks.begin(), marks.end(), [&](const QString& mark) { return mark.startsWith(label + u": "_s); });
  }

  SlidingWindow::Options options;
  // Three words with one sample position for each: 0, half a second and one second.
  SlidingWindow::Heard heard{u"one two three"_s, {0, 8000, 16000}};
  std::unique_ptr<SlidingWindow> window;
  int parses = 0;
  std::size_t parsedSamples = 0;
  QStringList marks;
};

TEST_F(ScriptedWindow, StepsComeEveryStepOfAudioAndOnlyOncePerChunk) {
  Make();
  // A step is 24000 samples, or 1.5 s. Two chunks give only 16000; the third reaches 24000 and
  // causes the first parse.
  EXPECT_FALSE(Feed(8000));
  EXPECT_FALSE(Feed(8000));
  EXPECT_EQ(parses, 0);
  EXPECT_TRUE(Feed(8000)) << "the third chunk steps and the text appears";
  EXPECT_EQ(parses, 1);
  EXPECT_EQ(window->Published().Text(), u"one two three"_s);
  Feed(72000);
  EXPECT_EQ(parses, 2) << "a chunk of three steps parses once";
  // The counter stays at 2 through the new window. The backlog of 30000 samples is already over
  // one step but is not parsed when added, so a single further sample is enough.
  Make();
  window->AcceptWithoutParsing(std::vector<float>(30000, 0.1f));
  EXPECT_EQ(parses, 2);
  Feed(1);
  EXPECT_EQ(parses, 3) << "the backlog makes the next sample step at once";
  EXPECT_TRUE(Marked(u"разбор"_s));
  // A null pointer with a count is a caller's error, while an empty chunk with a valid pointer is
  // simply no news.
  EXPECT_THROW(window->Accept(nullptr, 1), std::invalid_argument);
  const float sample = 0;
  EXPECT_FALSE(window->Accept(&sample, 0));
}

TEST_F(ScriptedWindow, AnOvergrownWindowWaitsForAPauseUnlessToldOtherwise) {
  bool pause = true;
  // The hook reads the local variable by reference, so flipping it later changes the behaviour of
  // the window already made.
  options.PauseWhenOvergrown = [&] { return pause; };
  Make();
  Feed(80000);  // 5 s: the core refuses to cut for want of a silence
  EXPECT_EQ(window->Published().Reason, u"noSilenceBoundary"_s);
  EXPECT_EQ(window->Published().NoSilenceBoundaryRefusals, 1);
  EXPECT_EQ(parses, 1);
  // One more step of audio brings the window to 6.5 s. It would normally be parsed, but the window
  // is overgrown and the hook asks to wait, so the count stays at 1 and the text stands still.
  Feed(24000);
  EXPECT_EQ(parses, 1);
  EXPECT_TRUE(window->Published().SkippedWhileOvergrown);
  EXPECT_TRUE(marks.contains(u"разбор пропущен: окно переросло (6.5 с, решение noSilenceBoundary) — текст замер до паузы"_s));
  pause = false;
  // Once the hook says no, the next step parses again although the window is larger still.
  Feed(24000);
  EXPECT_EQ(parses, 2);
}

// The log is sent with reports: the heads of the parses, which are what the user said, are marked
// by their sizes alone.
TEST_F(ScriptedWindow, ARefusalForWantOfConfirmedWordsMarksTheHeadsBySizeAlone) {
  SetFakeAnswer("pelko_sliding_window_confirm", R"({"confirmed":"one","volatile":"two three","confirmedWords":1})");
  SetFakeAnswer("pelko_sliding_window_roll", Roll(0, 0, "notEnoughConfirmed"));
  Make();
  Feed(80000);  // 5 s: past the limit, and the core will not cut
  ASSERT_EQ(window->Published().Reason, u"notEnoughConfirmed"_s);
  ASSERT_TRUE(Marked(u"разбор"_s));
  const QString mark = marks.last();
  // With "one" confirmed, the head is "two three": 2 words and 9 characters, the space included.
  EXPECT_TRUE(mark.endsWith(u", решение notEnoughConfirmed, текст изменился; начала разборов: 2 слов (9 знаков)"_s))
      << mark.toStdString();
  // Checks the other side: the size is there, but no word of the speech.
  EXPECT_FALSE(mark.contains(u"two"_s)) << mark.toStdString();
}

TEST_F(ScriptedWindow, ThreeRefusalsPastTwentySecondsForceACut) {
  Make();
  // The chunks bring 21 s, 22.5 s and 24 s, each with one refusal. After the second there is still
  // no forced cut; the third refusal past twenty seconds causes it.
  Feed(21 * 16000);
  Feed(24000);
  EXPECT_EQ(window->Published().ForcedCuts, 0);
  Feed(24000);
  const auto view = window->Published();
  EXPECT_EQ(view.ForcedCuts, 1);
  EXPECT_EQ(view.Frozen, u"one two three"_s) << "volatile words go into the text";
  EXPECT_EQ(view.SecondsBuffered, 0);
  // The whole window goes, so the next one starts after all the audio fed: 336000 + 48000 = 384000
  // samples.
  EXPECT_EQ(view.WindowStart, 21 * 16000 + 48000);
  EXPECT_TRUE(Marked(u"аварийный рез"_s));
}

TEST_F(ScriptedWindow, WithoutAHookMarksGoToTheTranscriptTimeline) {
  options.Mark = nullptr;
  std::mutex mu;
  QStringList lines;
  // The sink holds the mutex and the list by reference, so it must be removed before these locals
  // go away.
  TranscriptTimeline::SetSink([&](const QString& line) {
    std::lock_guard lock(mu);
    lines.append(line);
  });
  {
    // The inner block ends the writer before the sink is removed and the lines are counted.
    const TranscriptTimeline::Writer writer;
    Make();
    Feed(24000);
  }
  TranscriptTimeline::SetSink(nullptr);
  std::lock_guard lock(mu);
  // 24000 samples are exactly one step and so one line, with a window of 1.5 s.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(u" разбор: окно 1.5 с, звук отстаёт на "_s)) << lines[0].toStdString();
}

TEST_F(ScriptedWindow, RefusalsBeforeTwentySecondsWaitForTheFourth) {
  Make();
  // Refusals come at 15 s, 16.5 s and 18 s. Three are enough only past twenty seconds, so the cut
  // waits for the fourth, at 21 s.
  Feed(15 * 16000);
  Feed(24000);
  Feed(24000);
  EXPECT_EQ(window->Published().ForcedCuts, 0) << "three refusals, but only 18 s";
  Feed(3 * 16000);
  EXPECT_EQ(window->Published().ForcedCuts, 1) << "the fourth at 21 s";
}

TEST_F(ScriptedWindow, ACutFreezesTheConfirmedHead) {
  SetFakeAnswer("pelko_sliding_window_confirm", R"({"confirmed":"one two three","volatile":"","confirmedWords":3})");
  // The cut takes 32000 of 80000 samples, leaving 48000, or 3 s. Two of the three confirmed words
  // are frozen, so one stays in the window.
  SetFakeAnswer("pelko_sliding_window_roll", Roll(32000, 2, "cut"));
  Make();
  Feed(80000);
  const auto view = window->Published();
  EXPECT_EQ(view.Frozen, u"one two"_s);
  EXPECT_EQ(view.Confirmed, u"three"_s);
  EXPECT_EQ(view.ConfirmedWords, 1);
  EXPECT_EQ(view.WindowStart, 32000);
  EXPECT_EQ(view.SecondsBuffered, 3.0);
  EXPECT_EQ(view.Rolls, 1);
  // "one" was newly confirmed and starts at sample 0. Reading the position also clears it, so a
  // second call gives -1.
  EXPECT_EQ(window->TakeFirstConfirmedSample(), 0) << "the first newly confirmed word";
  EXPECT_EQ(window->TakeFirstConfirmedSample(), -1);
}

TEST_F(ScriptedWindow, FinishingRunsALastStepAndKeepsTheUncutText) {
  Make();
  EXPECT_EQ(window->Finish(), QString());
  EXPECT_EQ(parses, 0) << "an empty window runs no step";

  Make();
  // 3 s in one chunk is a single parse. Finish then parses once more, over all 48000 samples,
  // although no new audio has come.
  Feed(48000);
  EXPECT_EQ(parses, 1);
  EXPECT_EQ(window->Finish(), u"one two three"_s);
  EXPECT_EQ(parses, 2);
  EXPECT_EQ(parsedSamples, 48000u);
  EXPECT_EQ(window->Published().UncutText, u"one two three"_s);

  // The cut freezes no words, yet the first second of sound is gone. That alone is enough to leave
  // the uncut text unset.
  SetFakeAnswer("pelko_sliding_window_roll", Roll(16000, 0, "cut"));
  parses = 0;
  Make();
  Feed(80000);
  window->Finish();
  EXPECT_EQ(window->Published().UncutText, std::nullopt) << "a cut window does not hold the whole dictation";
}

TEST_F(ScriptedWindow, APauseReleaseFailureReleasesOnlyWordsNotYetReleased) {
  SetFakeAnswer("pelko_sliding_window_confirm", R"({"confirmed":"x","volatile":"","confirmedWords":1})");
  // The core releases two words while only one is confirmed, so the secretary's text runs ahead of
  // the confirmed one.
  SetFakeAnswer("pelko_secretary_pause_release", R"({"append":["a","b"],"released":2})");
  Make();
  Feed(24000);
  EXPECT_EQ(window->Published().SecretaryText, u"a b"_s);
  SetFakeAnswer("pelko_sliding_window_confirm", R"({"confirmed":"x p q r","volatile":"","confirmedWords":4})");
  // When the core refuses the pause rule, the window releases confirmed words itself and must not
  // repeat any. Of "x p q r", x was confirmed earlier and the two words released ahead cover p and
  // q, which leaves r.
  SetFakeAnswer("pelko_secretary_pause_release", std::nullopt);
  Feed(24000);
  const auto view = window->Published();
  EXPECT_EQ(view.PauseRuleFailures, 1);
  EXPECT_EQ(view.SecretaryText, u"a b r"_s) << "p and q take the place of the two words released ahead";
}

TEST_F(ScriptedWindow, AConfirmationRefusalLeavesTheStep) {
  Make();
  // The refusal of a step is not swallowed: it passes through Accept to the caller. Compare the
  // pause rule above, whose failure is only counted.
  SetFakeAnswer("pelko_sliding_window_confirm", std::nullopt);
  EXPECT_THROW(Feed(24000), CoreRefusedException);
}

// A capture the test drives from its own thread.
class ScriptedCapture : public SampleCapture {
 public:
  // Keeps the run's two callbacks so that the test can send audio or a failure whenever it likes.
  // They stay callable after Stop, which only counts, and that is how a test can send a late
  // failure.
  void Start(OnSamples onSamples, OnFailed onFailed) override {
    deliver = std::move(onSamples);
    fail = std::move(onFailed);
  }
  void Stop() override { ++stops; }
  OnSamples deliver;
  OnFailed fail;
  int stops = 0;
};

TEST_F(ScriptedWindow, ThePumpCatchesUpAndADyingCaptureLeavesTheRunWaiting) {
  auto capture = std::make_shared<ScriptedCapture>();
  std::vector<std::string> failures;
  DictationRun run({.Capture = capture,
                    .Parse = [this](const std::vector<float>&) {
                      ++parses;
                      return heard;
                    },
                    .Substitute = [](const QString& text) { return text + u"!"_s; },
                    .CaptureFailed = Collect(failures),
                    .Mark = options.Mark});
  run.Start();
  // A repeated start must not upset the run; the totals below are those of one capture.
  run.Start();
  // 400 chunks of 1600 samples make 640000, far more than the run handles in single steps, so the
  // first Pump has to catch up.
  for (int i = 0; i < 40 * 10; ++i) capture->deliver(std::vector<float>(1600, 0.1f));  // 40 s in 100 ms chunks
  EXPECT_TRUE(run.Pump());
  EXPECT_EQ(parses, 1) << "30 s fed without parsing, then one step";
  EXPECT_TRUE(Marked(u"догнал очередь"_s));
  while (run.Pump()) {
  }
  // The session audio holds all 40 s, including the part that was skipped by the parser.
  EXPECT_EQ(run.TakeSessionAudio().first.size(), 40u * 16000u);
  EXPECT_EQ(run.Polish(u""_s), u""_s);
  EXPECT_EQ(run.Polish(u"x"_s), u"polished"_s);
  // The substitution runs first and adds the "!", and only then is the text sent to the core. An
  // empty text stays empty.
  EXPECT_EQ(FakeLastRequest("pelko_without_foreign_signatures"), R"({"text":"x!"})");

  // This chunk is queued before the failure and not pumped yet. The capture must count as gone,
  // but the chunk must still be processed.
  capture->deliver(std::vector<float>(1600, 0.1f));
  EXPECT_FALSE(run.CaptureGone());
  capture->fail(std::make_exception_ptr(std::runtime_error("device gone")));
  capture->fail(std::make_exception_ptr(std::runtime_error("gone again")));
  EXPECT_NO_THROW(while (run.Pump()) {});
  EXPECT_FALSE(run.Pump()) << "the run waits for audio that no longer comes";
  EXPECT_TRUE(run.CaptureGone());
  EXPECT_EQ(failures, std::vector<std::string>{"device gone"}) << "told once, with the first failure";
  // The total again includes the first 40 s, so taking the session audio does not empty it.
  EXPECT_EQ(run.TakeSessionAudio().first.size(), 40u * 16000u + 1600u) << "what came before the failure is kept";
  run.CloseCapture();
  // Closing twice stops the capture once.
  run.CloseCapture();
  EXPECT_EQ(capture->stops, 1);
  EXPECT_FALSE(run.ReplaceCapture(std::make_shared<ScriptedCapture>())) << "a closed run is not started";
}

// A meeting that switches its application hands the run a new capture: the old one's failure goes
// with it, and the new one's is told as the run's own.
TEST_F(ScriptedWindow, AReplacedCaptureTakesItsFailureWithIt) {
  auto first = std::make_shared<ScriptedCapture>();
  auto second = std::make_shared<ScriptedCapture>();
  std::vector<std::string> failures;
  DictationRun run({.Capture = first,
                    .Parse = [this](const std::vector<float>&) { return heard; },
                    .Substitute = [](const QString& text) { return text; },
                    .CaptureFailed = Collect(failures),
                    .Mark = options.Mark});
  run.Start();
  first->fail(std::make_exception_ptr(std::runtime_error("first gone")));
  ASSERT_TRUE(run.CaptureGone());

  ASSERT_TRUE(run.ReplaceCapture(second));
  // The run itself stops the old capture when it takes the new one.
  EXPECT_EQ(first->stops, 1);
  EXPECT_FALSE(run.CaptureGone()) << "the new capture delivers";
  // The old capture still holds the run's callbacks and may fail late. That must neither mark the
  // run as gone nor be told to the handler.
  first->fail(std::make_exception_ptr(std::runtime_error("first again")));
  EXPECT_FALSE(run.CaptureGone()) << "a replaced capture's failure is not the run's";
  second->deliver(std::vector<float>(1600, 0.1f));
  EXPECT_EQ(run.Received(), 1600);

  second->fail(std::make_exception_ptr(std::runtime_error("second gone")));
  EXPECT_TRUE(run.CaptureGone());
  // A failure is told once for each capture, not once for the run. "first again" is missing
  // because its capture had already been replaced.
  EXPECT_EQ(failures, (std::vector<std::string>{"first gone", "second gone"}));
  run.CloseCapture();
}

TEST(WholePassOverFake, APassPastItsDeadlineLeavesTheJoinedText) {
  // The deadline of 0.05 s is certain to pass, since the parse below waits for the test itself.
  SetFakeAnswer("pelko_whole_pass_plan", R"({"run":true,"deadlineSeconds":0.05})");
  SetFakeAnswer("pelko_whole_pass_pick", R"({"text":"joined text","source":"joined"})");
  const auto samples = std::make_shared<const std::vector<float>>(16000, 0.1f);
  // The pass ends only once the test has its answer: it is late however fast the machine is.
  std::promise<void> answered;
  const std::shared_future<void> released = answered.get_future().share();
  const auto slow = [released](const std::vector<float>&) {
    released.wait();
    return u"late"_s;
  };
  QThreadPool passes;
  const auto result = QCoro::waitFor(
      DictationWholePass::StopText(u"joined text"_s, samples, false, slow, std::nullopt, std::nullopt, &passes, {}));
  // Lets the slow pass end. This must come before the pool is destroyed, because the QThreadPool
  // destructor waits for its running work.
  answered.set_value();
  EXPECT_EQ(result, (std::pair{u"joined text"_s, u"joined"_s}));
  // The late pass gives no text, so the core is asked to pick with "whole" as null.
  EXPECT_EQ(FakeLastRequest("pelko_whole_pass_pick"), R"({"joined":"joined text","whole":null})");
  // 16000 samples are sent as 1 s of audio, and the unknown speed as null.
  EXPECT_EQ(FakeLastRequest("pelko_whole_pass_plan"),
            R"({"audioSeconds":1,"overflowed":false,"recognitionSecondsPerAudioSecond":null})");

  // When the plan says not to run, the joined text comes straight back. It is "j" and not "joined
  // text", so the pick answer still set above was not used.
  SetFakeAnswer("pelko_whole_pass_plan", R"({"run":false,"deadlineSeconds":5})");
  EXPECT_EQ(QCoro::waitFor(DictationWholePass::StopText(u"j"_s, samples, false, slow, 0.2, std::nullopt, &passes, {})),
            (std::pair{u"j"_s, u"joined"_s}));
}

TEST(SpeechWrappersOverFake, OddAnswers) {
  // An empty answer is no refusal here: each field takes the default of the record. The roll below
  // is stricter and needs its "reason".
  SetFakeAnswer("pelko_sliding_window_confirm", R"({})");
  EXPECT_EQ(CoreBridge::SlidingWindowConfirm({u"a"_s}, u""_s, true, u""_s), CoreBridge::ConfirmationRecord{});
  SetFakeAnswer("pelko_sliding_window_confirm", R"({"parses":[]})");
  EXPECT_EQ(CoreBridge::SlidingWindowConfirm({}, u""_s, true, u""_s).Parses, QStringList{});
  SetFakeAnswer("pelko_sliding_window_roll", R"({"cutSamples":0,"freezeWords":0,"parses":[]})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::SlidingWindowRoll(1, 1, 0, 0, {}, {}, {}); }),
            u"В ответе pelko_sliding_window_roll нет поля «reason»"_s);

  // The core measures in UTF-8 bytes: 3 bytes of "éa b" are "éa".
  SetFakeAnswer("pelko_live_text_confirmed_length", R"({"length":3})");
  EXPECT_EQ(CoreBridge::LiveTextSplit(u"x"_s, u"éa b"_s), (std::pair{u"éa"_s, u" b"_s}));
  // Lengths outside the text are held to its ends: -5 confirms nothing and 1000 confirms both
  // letters.
  SetFakeAnswer("pelko_live_text_confirmed_length", R"({"length":-5})");
  EXPECT_EQ(CoreBridge::LiveTextSplit(u"x"_s, u"ab"_s), (std::pair{u""_s, u"ab"_s}));
  SetFakeAnswer("pelko_live_text_confirmed_length", R"({"length":1000})");
  EXPECT_EQ(CoreBridge::LiveTextSplit(u"x"_s, u"ab"_s), (std::pair{u"ab"_s, u""_s}));
  // From here any core call would be a refusal, so the two results below also show that the core
  // was not asked.
  SetFakeAnswer("pelko_live_text_confirmed_length", std::nullopt);
  EXPECT_EQ(CoreBridge::LiveTextSplit(u"x"_s, u"   "_s), (std::pair{u""_s, u""_s})) << "blank: no core call";
  EXPECT_EQ(CoreBridge::LiveTextSplit(QString(), u"ab"_s), (std::pair{u""_s, u"ab"_s})) << "no previous: no core call";

  SetFakeAnswer("pelko_quiet_mic_check", R"({"quiet":false,"loudnessDecibels":null})");
  // A frame without a level keeps its place as null, so the frames are not shifted.
  EXPECT_EQ(CoreBridge::QuietMicCheck({-20.0, std::nullopt, -30.5}), (CoreBridge::QuietMicVerdict{false, std::nullopt}));
  EXPECT_EQ(FakeLastRequest("pelko_quiet_mic_check"), R"({"frameDecibels":[-20,null,-30.5]})");

  // Numbers are brought into the range of an int: 1e12 becomes 2147483647, and 4.9 loses its
  // fraction and becomes 4.
  SetFakeAnswer("pelko_input_gain",
                R"({"decibels":6,"floorDBFS":-12,"frameDivisor":1e12,"activeOverNoise":2,"noisePercentile":4.9})");
  EXPECT_EQ(CoreBridge::InputGain(), (CoreBridge::InputGainRecord{6, -12, 2147483647, 2, 4}));

  SetFakeAnswer("pelko_unknown_token_clean", R"({})");
  // An answer without a text leaves the input as it was, mark included.
  EXPECT_EQ(CoreBridge::UnknownTokenClean(u"a <unk>"_s, u""_s), u"a <unk>"_s);
  SetFakeAnswer("pelko_unknown_token_clean", std::nullopt);
  EXPECT_EQ(CoreBridge::UnknownTokenClean(u"plain"_s, u""_s), u"plain"_s) << "no mark: no core call";
  // A null replacement is rejected as a caller's error, while the empty one above is allowed.
  EXPECT_THROW(CoreBridge::UnknownTokenClean(u"a"_s, QString()), std::invalid_argument);

  SetFakeAnswer("pelko_meeting_speaker_limits",
                R"({"embeddingDimension":192.9,"minimumPhraseSeconds":3,"minimumClusterSeconds":10,"threshold":0.5})");
  // 192.9 is cut down to 192, and the embedder gets the same number through this answer.
  EXPECT_EQ(CoreBridge::MeetingSpeakerLimits(), (CoreBridge::SpeakerLimitsRecord{192, 3, 10, 0.5}));
  EXPECT_EQ(SpeakerEmbedder::ExpectedDimension(), 192);
  SetFakeAnswer("pelko_meeting_speaker_limits", R"({"embeddingDimension":192,"minimumPhraseSeconds":3})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::MeetingSpeakerLimits(); }),
            u"В ответе pelko_meeting_speaker_limits нет поля «minimumClusterSeconds»"_s);
  SetFakeAnswer("pelko_meeting_speaker_limits", std::nullopt);
  // The wrapper would raise a refusal; the embedder turns it into 0.
  EXPECT_EQ(SpeakerEmbedder::ExpectedDimension(), 0) << "a refusal makes no embedder match";
}

TEST(SpeechWrappersOverFake, MicrophoneChoiceAndFadeSteps) {
  SetFakeAnswer("pelko_dictation_microphone", R"({"resolvedUID":"b","fellBack":true})");
  EXPECT_EQ(CoreBridge::DictationMicrophone(std::nullopt, {u"b"_s}), (CoreBridge::MicrophoneChoiceRecord{u"b"_s, true}));
  EXPECT_EQ(FakeLastRequest("pelko_dictation_microphone"), R"({"preferred":null,"availableUIDs":["b"]})");
  SetFakeAnswer("pelko_dictation_microphone", R"({"resolvedUID":"b"})");
  // Whether the choice fell back must be stated; it is not assumed to be false.
  EXPECT_EQ(RefusalOf([] { CoreBridge::DictationMicrophone(u"a"_s, {u"b"_s}); }),
            u"В ответе pelko_dictation_microphone нет поля «fellBack»"_s);

  SetFakeAnswer("pelko_audio_fade_steps", R"({"steps":[0.5,null,0.25]})");
  EXPECT_EQ(CoreBridge::FadeSteps(1, 0, 2), (std::vector<double>{0.5, 0.25}));
  // A null step is skipped, but a number written as text spoils the list, and the refusal names
  // the whole field.
  SetFakeAnswer("pelko_audio_fade_steps", R"({"steps":[0.5,"0.25"]})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::FadeSteps(1, 0, 2); }), u"В ответе pelko_audio_fade_steps нет поля «steps»"_s);
}

TEST(SpeechWrappersOverFake, SpeakersStemsAndSegments) {
  SetFakeAnswer("pelko_meeting_speakers", R"({"labels":{"a":1,"b":null,"c":2},"speakerCount":2})");
  const CoreBridge::SpeakerGrouping grouping =
      CoreBridge::MeetingSpeakers({{u"a"_s, 3.5, {0.1f, -2.0f}}, {std::nullopt, 4, {}}});
  EXPECT_EQ(grouping, (CoreBridge::SpeakerGrouping{{{u"a"_s, 1}, {u"c"_s, 2}}, 2})) << "a null label is left out";
  // The vector is sent as 0.1 and not as the long decimal form a float gets when widened to
  // double. A phrase without a line is kept, with a null id.
  EXPECT_EQ(FakeLastRequest("pelko_meeting_speakers"),
            R"({"embeddings":[{"lineID":"a","seconds":3.5,"vector":[0.1,-2]},{"lineID":null,"seconds":4,"vector":[]}]})");
  // Labels given as a list cannot be matched to lines, so none are read, but the speaker count is
  // still taken.
  SetFakeAnswer("pelko_meeting_speakers", R"({"labels":[1,2],"speakerCount":3})");
  EXPECT_EQ(CoreBridge::MeetingSpeakers({}), (CoreBridge::SpeakerGrouping{{}, 3}));

  // Empty and null stems are dropped from the answer, while a null name in the request is sent as
  // null and keeps its place.
  SetFakeAnswer("pelko_meeting_speaker_stems", R"({"stems":["ann","",null,"bo"]})");
  EXPECT_EQ(CoreBridge::MeetingSpeakerStems({u"Anna"_s, QString()}), (QStringList{u"ann"_s, u"bo"_s}));
  EXPECT_EQ(FakeLastRequest("pelko_meeting_speaker_stems"), R"({"names":["Anna",null]})");

  SetFakeAnswer("pelko_speech_segments", R"({})");
  EXPECT_TRUE(CoreBridge::SpeechSegments(u"hi"_s).empty());
  // A segment without a language reads as an empty one. Missing segments give an empty list, but
  // segments of the wrong type are refused.
  SetFakeAnswer("pelko_speech_segments", R"({"segments":[{"text":"hi"},{"text":"привет","language":"ru"}]})");
  EXPECT_EQ(CoreBridge::SpeechSegments(u"hi привет"_s),
            (std::vector<CoreBridge::SpeechSegment>{{u"hi"_s, u""_s}, {u"привет"_s, u"ru"_s}}));
  SetFakeAnswer("pelko_speech_segments", R"({"segments":"hi"})");
  EXPECT_THROW(CoreBridge::SpeechSegments(u"hi"_s), CoreRefusedException);
}

TEST(SpeechWrappersOverFake, SpeakerManifestIsTheOneHttpsFile) {
  // The digest needs 64 characters, the length of a SHA-256 in hex.
  const auto file = [](const char* path) {
    return Json{{"path", path}, {"bytes", 10}, {"sha256", std::string(64, '0')}};
  };
  const Json good = {{"id", "speaker"},
                     {"repository", "owner/repo"},
                     {"revision", "0123456789abcdef0123456789abcdef01234567"},
                     {"cacheFolder", "speaker"},
                     {"modelDirectory", "model"},
                     {"license", "MIT"},
                     {"originalURL", "https://example.org/original"},
                     {"convertedURL", "https://example.org/converted"},
                     {"files", Json::array({file("speaker-embedding.onnx")})}};
  // One static string holds the text, so each pointer lasts only until the next call.
  const auto answer = [](const Json& manifest) {
    static std::string text;
    text = manifest.dump();
    return text.c_str();
  };
  // If the base manifest could not be read, the refusals below would prove nothing about the
  // changed fields.
  ASSERT_TRUE(PinnedModelManifest::Parse(QString::fromUtf8(answer(good)))) << "the fixture itself must read";
  SetFakeAnswer("pelko_speaker_model_manifest", answer(good));
  EXPECT_EQ(CoreBridge::SpeakerModelManifest().Files.size(), 1);

  // Each copy breaks a single rule: a plain http address, a second file, or another id. All three
  // must lead to the refusal that names the one expected file.
  Json plainHttp = good, twoFiles = good, otherId = good;
  plainHttp["originalURL"] = "http://example.org/original";
  twoFiles["files"].push_back(file("extra.onnx"));
  otherId["id"] = "asr";
  for (const Json& manifest : {plainHttp, twoFiles, otherId}) {
    SetFakeAnswer("pelko_speaker_model_manifest", answer(manifest));
    EXPECT_TRUE(RefusalOf([] { CoreBridge::SpeakerModelManifest(); }).contains(u"«speaker-embedding.onnx»"_s)) << manifest;
  }
  // A manifest that cannot be read at all gets a different refusal, which names "manifest".
  SetFakeAnswer("pelko_speaker_model_manifest", R"({"id":"speaker"})");
  EXPECT_TRUE(RefusalOf([] { CoreBridge::SpeakerModelManifest(); }).contains(u"«manifest»"_s));

  // The scheme is compared without regard to case, and an address without a scheme, or none at
  // all, is not https.
  EXPECT_TRUE(CoreBridge::IsHttps(u"HTTPS://example.org/x"_s));
  EXPECT_FALSE(CoreBridge::IsHttps(u"http://example.org"_s));
  EXPECT_FALSE(CoreBridge::IsHttps(u"/relative"_s));
  EXPECT_FALSE(CoreBridge::IsHttps(std::nullopt));
}

TEST(SpeechWrappersOverFake, SourcePickerRowsNameTheComputersOwnSoundAsOutput) {
  // This source has the same type as the microphone; it is its id that makes the request call it
  // "output".
  const AudioSource output = AudioSource::InputDevice{u"pelko:system-output"_s, u"Звук компьютера"_s};
  const AudioSource mic = AudioSource::InputDevice{u"mic-1"_s, u"Микрофон"_s};
  const AudioSource app = AudioSource::Application{u"player.exe"_s, u"Плеер"_s};
  SetFakeAnswer("pelko_source_picker_rows", R"({"rows":[]})");
  // The first argument chooses between "meeting" and "subtitles", and the missing application is
  // sent as null. The answer is handed back as parsed.
  EXPECT_EQ(CoreBridge::SourcePickerRows(true, &output, nullptr, u"mic-1"_s, {app}, {mic}), Json({{"rows", Json::array()}}));
  EXPECT_EQ(FakeLastRequest("pelko_source_picker_rows"),
            R"({"mode":"meeting","selected":{"kind":"output","id":"pelko:system-output"},"application":null,)"
            R"("microphone":"mic-1","applications":[{"id":"player.exe"}],"microphones":[{"id":"mic-1"}]})");
  // The same source may be both the selected one and the application: "selected" carries its kind
  // and id, "application" only the id.
  CoreBridge::SourcePickerRows(false, &app, &app, std::nullopt, {}, {});
  EXPECT_EQ(FakeLastRequest("pelko_source_picker_rows"),
            R"({"mode":"subtitles","selected":{"kind":"application","id":"player.exe"},"application":"player.exe",)"
            R"("microphone":null,"applications":[],"microphones":[]})");
  EXPECT_EQ(CoreBridge::SourceId(&mic), u"mic-1"_s);
  // No source gives an empty id, so callers need no null check of their own.
  EXPECT_EQ(CoreBridge::SourceId(nullptr), QString());
}

}  // namespace

